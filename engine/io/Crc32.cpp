#include "engine/io/Crc32.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace engine {

namespace {

#if defined(__x86_64__)

[[gnu::target("pclmul,sse4.1")]] inline __m128i Load(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// One 128-bit lane folded onto the next.
[[gnu::target("pclmul,sse4.1")]] inline __m128i Fold(__m128i x, __m128i next, __m128i k) {
    __m128i lo = _mm_clmulepi64_si128(x, k, 0x00);
    __m128i hi = _mm_clmulepi64_si128(x, k, 0x11);
    return _mm_xor_si128(_mm_xor_si128(hi, next), lo);
}

// Folds 64 bytes a step with carry-less multiplies (Intel's "Fast CRC
// Computation for Generic Polynomials Using PCLMULQDQ", the constants for the
// reflected polynomial 0xEDB88320). `crc` is the running register, not the
// finished value; `len` is at least 64 and a multiple of 16.
[[gnu::target("pclmul,sse4.1")]] uint32_t FoldBlocks(const uint8_t* buf, size_t len, uint32_t crc) {
    alignas(16) static const uint64_t k1k2[] = {0x0154442bd4, 0x01c6e41596};
    alignas(16) static const uint64_t k3k4[] = {0x01751997d0, 0x00ccaa009e};
    alignas(16) static const uint64_t k5k0[] = {0x0163cd6124, 0x0000000000};
    alignas(16) static const uint64_t poly[] = {0x01db710641, 0x01f7011641};

    __m128i x1 = Load(buf + 0x00);
    __m128i x2 = Load(buf + 0x10);
    __m128i x3 = Load(buf + 0x20);
    __m128i x4 = Load(buf + 0x30);
    x1 = _mm_xor_si128(x1, _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(k1k2));
    buf += 64;
    len -= 64;

    while (len >= 64) {
        __m128i x5 = _mm_clmulepi64_si128(x1, x0, 0x00);
        __m128i x6 = _mm_clmulepi64_si128(x2, x0, 0x00);
        __m128i x7 = _mm_clmulepi64_si128(x3, x0, 0x00);
        __m128i x8 = _mm_clmulepi64_si128(x4, x0, 0x00);
        x1 = _mm_clmulepi64_si128(x1, x0, 0x11);
        x2 = _mm_clmulepi64_si128(x2, x0, 0x11);
        x3 = _mm_clmulepi64_si128(x3, x0, 0x11);
        x4 = _mm_clmulepi64_si128(x4, x0, 0x11);
        x1 = _mm_xor_si128(_mm_xor_si128(x1, x5), Load(buf + 0x00));
        x2 = _mm_xor_si128(_mm_xor_si128(x2, x6), Load(buf + 0x10));
        x3 = _mm_xor_si128(_mm_xor_si128(x3, x7), Load(buf + 0x20));
        x4 = _mm_xor_si128(_mm_xor_si128(x4, x8), Load(buf + 0x30));
        buf += 64;
        len -= 64;
    }

    // Four lanes into one.
    x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(k3k4));
    x1 = Fold(x1, x2, x0);
    x1 = Fold(x1, x3, x0);
    x1 = Fold(x1, x4, x0);
    while (len >= 16) {
        x1 = Fold(x1, Load(buf), x0);
        buf += 16;
        len -= 16;
    }

    // 128 bits to 64.
    x2 = _mm_clmulepi64_si128(x1, x0, 0x10);
    x3 = _mm_setr_epi32(~0, 0, ~0, 0);
    x1 = _mm_srli_si128(x1, 8);
    x1 = _mm_xor_si128(x1, x2);
    x0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k5k0));
    x2 = _mm_srli_si128(x1, 4);
    x1 = _mm_and_si128(x1, x3);
    x1 = _mm_clmulepi64_si128(x1, x0, 0x00);
    x1 = _mm_xor_si128(x1, x2);

    // Barrett reduction to 32 bits.
    x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(poly));
    x2 = _mm_and_si128(x1, x3);
    x2 = _mm_clmulepi64_si128(x2, x0, 0x10);
    x2 = _mm_and_si128(x2, x3);
    x2 = _mm_clmulepi64_si128(x2, x0, 0x00);
    x1 = _mm_xor_si128(x1, x2);
    return static_cast<uint32_t>(_mm_extract_epi32(x1, 1));
}

bool CanFold() {
    static const bool can = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return can;
}

#endif

uLong Zlib(uLong c, const std::uint8_t* p, size_t n) {
    while (n > 0) {
        auto chunk = static_cast<uInt>(std::min<size_t>(n, std::numeric_limits<uInt>::max()));
        c = crc32(c, p, chunk);
        p += chunk;
        n -= chunk;
    }
    return c;
}

}  // namespace

std::uint32_t Crc32::Update(std::uint32_t crc, ByteView bytes) {
    // Every save is checked once written and once read: a late game's save is
    // megabytes, where the folding form runs several times faster than zlib's.
    const std::uint8_t* p = bytes.data();
    size_t n = bytes.size();
#if defined(__x86_64__)
    if (n >= 64 && CanFold()) {
        const size_t blocks = n & ~size_t{15};
        crc = ~FoldBlocks(p, blocks, ~crc);
        p += blocks;
        n -= blocks;
    }
#endif
    return static_cast<std::uint32_t>(Zlib(crc, p, n));
}

std::uint32_t Crc32::Combine(std::uint32_t first, std::uint32_t second,
                             std::uint64_t secondLength) {
    return static_cast<std::uint32_t>(
        crc32_combine(first, second, static_cast<z_off_t>(secondLength)));
}

}  // namespace engine
