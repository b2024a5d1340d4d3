#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline std::string AsText(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Outcome of a file operation: failures carry a message for the log and the caller.
struct IoResult {
    bool ok = true;
    std::string error;

    static IoResult Ok() { return {}; }
    static IoResult Fail(std::string message) { return {false, std::move(message)}; }
    explicit operator bool() const { return ok; }
};

// Outcome of reading a whole file. `missing` tells "not there" apart from "unreadable".
struct ReadResult {
    bool ok = false;
    bool missing = false;
    Bytes bytes;
    std::string error;

    explicit operator bool() const { return ok; }
    std::string Text() const { return AsText(bytes); }
};

}  // namespace engine
