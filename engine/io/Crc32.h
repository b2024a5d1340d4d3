#pragma once

#include "engine/io/IoResult.h"

#include <cstdint>

namespace engine {

// CRC-32 as used by zip and PNG (reflected, polynomial 0xEDB88320).
class Crc32 {
public:
    static std::uint32_t Of(ByteView bytes) { return Update(0, bytes); }
    // Continues a running value: Update(Of(a), b) == Of(a + b).
    static std::uint32_t Update(std::uint32_t crc, ByteView bytes);
    // The value of a + b from Of(a), Of(b) and b's length: a part made after
    // the one it follows (a header known last) joins without a second pass.
    static std::uint32_t Combine(std::uint32_t first, std::uint32_t second,
                                 std::uint64_t secondLength);
};

}  // namespace engine
