/*
 * Turns each event into one line of JSON and appends it to a file that is opened and closed again
 * on each call. Append keeps a running byte count in size_, and once that passes maxBytes_ it
 * calls Rotate, which rewrites the file with only its tail. A failed rotation is logged but does
 * not change what Append returns, since the line itself was written.
 */
#include "engine/platform/JsonLinesLog.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtil.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

namespace engine {

bool JsonLinesLog::Append(std::string_view service, std::string_view event,
                          const EventParams& params, int64_t unixMs) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, double>) {
                    // JSON has no NaN or infinity.
                    p[key] =
                        std::isfinite(v) ? nlohmann::ordered_json(v) : nlohmann::ordered_json();
                } else {
                    p[key] = v;
                }
            },
            value);
    }
    // The ordered type keeps insertion order, so the keys come out in the order they are set here.
    nlohmann::ordered_json line;
    line["time"] = unixMs;
    line["service"] = std::string(service);
    line["event"] = std::string(event);
    line["params"] = std::move(p);
    // Invalid UTF-8 from a caller is replaced, never written raw.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::error_code ec;
    if (file_.has_parent_path()) {
        // The error is not looked at: if the directory is still missing, the open below fails and
        // reports it.
        std::filesystem::create_directories(file_.parent_path(), ec);
    }
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    if (!out) {
        Log::Warn("analytics: cannot append to {}", file_.string());
        return false;
    }
    // Measured before the new line goes out, because its bytes are added to size_ afterwards and
    // would otherwise count twice.
    if (size_ < 0) {
        auto size = std::filesystem::file_size(file_, ec);
        size_ = ec ? 0 : static_cast<int64_t>(size);
    }
    out << text << '\n';
    // Flushing brings a write error into the stream state before the line is counted.
    out.flush();
    if (!out) {
        Log::Warn("analytics: write to {} failed", file_.string());
        return false;
    }
    out.close();
    ++lines_;
    size_ += static_cast<int64_t>(text.size() + 1);
    // A maxBytes_ of 0 turns rotation off.
    if (maxBytes_ > 0 && static_cast<uint64_t>(size_) > maxBytes_) {
        Rotate();
    }
    return true;
}

void JsonLinesLog::Rotate() {
    ReadResult read = FileUtil::ReadBytes(file_);
    if (!read.ok) {
        Log::Warn("analytics: {} not rotated: {}", file_.string(), read.error);
        // size_ stays above the limit, so the next successful Append tries again.
        return;
    }
    // The newest whole lines that fit in half the limit.
    const size_t keep = static_cast<size_t>(maxBytes_ / 2);
    const Bytes& bytes = read.bytes;
    size_t from = bytes.size() > keep ? bytes.size() - keep : 0;
    // With a limit of 100 and a file of 120 bytes, keep is 50 and from starts at 70, then moves on
    // until the byte before it ends a line.
    if (from > 0) {
        while (from < bytes.size() && bytes[from - 1] != '\n') {
            ++from;
        }
    }
    IoResult written = AtomicFile::Write(file_, ByteView(bytes).subspan(from));
    if (!written) {
        Log::Warn("analytics: {} not rotated: {}", file_.string(), written.error);
        return;
    }
    size_ = static_cast<int64_t>(bytes.size() - from);
}

}  // namespace engine
