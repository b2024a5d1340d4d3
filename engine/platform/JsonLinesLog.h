#pragma once

#include "engine/platform/EventParams.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class WallClock;

// Appends one JSON object per line: what the local analytics, attribution and
// social stand-ins send, so tests and people can read it back. Past `maxBytes`
// the file is cut back to its newest whole lines (about half the limit), so it
// never grows without bound over many runs.
class JsonLinesLog {
public:
    static constexpr uint64_t kDefaultMaxBytes = 8ull * 1024 * 1024;

    explicit JsonLinesLog(std::filesystem::path file, uint64_t maxBytes = kDefaultMaxBytes)
        : file_(std::move(file)), maxBytes_(maxBytes) {}

    const std::filesystem::path& path() const { return file_; }
    // {"time": <unix ms>, "service": ..., "event": ..., "params": {...}}; false when the
    // line could not be written (logged, the game goes on).
    bool Append(std::string_view service, std::string_view event, const EventParams& params,
                int64_t unixMs);
    uint64_t linesWritten() const { return lines_; }
    uint64_t maxBytes() const { return maxBytes_; }

private:
    void Rotate();

    std::filesystem::path file_;
    uint64_t maxBytes_;
    uint64_t lines_ = 0;
    // Size of the file as this log knows it; read from the disk on first use.
    int64_t size_ = -1;
};

}  // namespace engine
