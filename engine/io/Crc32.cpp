#include "engine/io/Crc32.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace engine {

std::uint32_t Crc32::Update(std::uint32_t crc, ByteView bytes) {
    // zlib's is the same CRC and several times faster than a table walk; every
    // save is checked once written and once read.
    uLong c = crc;
    const std::uint8_t* p = bytes.data();
    size_t n = bytes.size();
    while (n > 0) {
        auto chunk = static_cast<uInt>(std::min<size_t>(n, std::numeric_limits<uInt>::max()));
        c = crc32(c, p, chunk);
        p += chunk;
        n -= chunk;
    }
    return static_cast<std::uint32_t>(c);
}

std::uint32_t Crc32::Combine(std::uint32_t first, std::uint32_t second,
                             std::uint64_t secondLength) {
    return static_cast<std::uint32_t>(
        crc32_combine(first, second, static_cast<z_off_t>(secondLength)));
}

}  // namespace engine
