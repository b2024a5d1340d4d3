#pragma once

#include "engine/platform/EventParams.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class WallClock;

// Appends one JSON object per line: what the local analytics, attribution and
// social stand-ins send, so tests and people can read it back.
class JsonLinesLog {
public:
    explicit JsonLinesLog(std::filesystem::path file) : file_(std::move(file)) {}

    const std::filesystem::path& path() const { return file_; }
    // {"time": <unix ms>, "service": ..., "event": ..., "params": {...}}; false when the
    // line could not be written (logged, the game goes on).
    bool Append(std::string_view service, std::string_view event, const EventParams& params,
                int64_t unixMs);
    uint64_t linesWritten() const { return lines_; }

private:
    std::filesystem::path file_;
    uint64_t lines_ = 0;
};

}  // namespace engine
