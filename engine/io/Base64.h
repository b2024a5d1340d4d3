#pragma once

#include "engine/io/IoResult.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Standard alphabet with '=' padding.
class Base64 {
public:
    static std::string Encode(ByteView bytes);
    static std::string Encode(std::string_view text) { return Encode(AsBytes(text)); }
    // Nothing for a length that is not a multiple of 4, a foreign character,
    // misplaced padding or non-zero bits left over before the padding.
    static std::optional<Bytes> Decode(std::string_view text);
};

}  // namespace engine
