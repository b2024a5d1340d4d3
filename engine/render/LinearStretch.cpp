#include "engine/render/LinearStretch.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

constexpr int kMaxSize = 65535;  // SDL refuses to scale past 16 bits a side
constexpr int kOne = 128;        // weights in 7 bits, as SDL's SIMD sums take them

}  // namespace

// SDL's steps: the source advances (srcN << 16) / dstN a destination pixel,
// from the first pixel's centre mapped back (rounded as pixman rounds it).
// Before the source's first pixel a column takes that pixel; past the last
// pair, the last pixel (as SDL: the last pair weighted wholly to its second).
std::vector<LinearStretch::Tap> LinearStretch::Taps(int srcN, int dstN, int from, int count) {
    const auto step =
        static_cast<int64_t>((static_cast<uint32_t>(srcN) << 16) / static_cast<uint32_t>(dstN));
    const int64_t start = ((step * 0x8000 + 0x8000) >> 16) - 0x8000;
    std::vector<Tap> out(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int64_t fp = start + (from + i) * step;
        Tap& t = out[static_cast<size_t>(i)];
        if (fp < 0) {
            t = {0, 0};
        } else if (static_cast<int>(static_cast<uint32_t>(fp) >> 16) > srcN - 2) {
            t = srcN >= 2 ? Tap{srcN - 2, kOne} : Tap{0, 0};
        } else {
            t = {static_cast<int>(static_cast<uint32_t>(fp) >> 16),
                 static_cast<int>(static_cast<uint32_t>(fp >> 9) & (kOne - 1))};
        }
    }
    return out;
}

bool LinearStretch::Stretch(const uint8_t* src, int srcPitch, int srcW, int srcH, int dstW,
                            int dstH, const Window& window, uint8_t* out, int outPitch) {
    if (srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0 || srcW > kMaxSize || srcH > kMaxSize ||
        dstW > kMaxSize || dstH > kMaxSize || window.w <= 0 || window.h <= 0 || window.x < 0 ||
        window.y < 0 || window.x + window.w > dstW || window.y + window.h > dstH) {
        return false;
    }
    // Made for each call, not kept: a buffer kept between the decodes of
    // the first frame's pictures holds the heap's top above their freed room.
    const std::vector<Tap> columns = Taps(srcW, dstW, window.x, window.w);
    const std::vector<Tap> rows = Taps(srcH, dstH, window.y, window.h);
    // The source columns the window reads: from its first tap's pixel to its
    // last tap's second one (the spare one for a one-pixel source).
    const int first = columns.front().at;
    const int last = columns.back().at + 1;
    const int real = std::min(last, srcW - 1) - first + 1;
    const size_t channels = static_cast<size_t>(last - first + 1) * 4;
    // One source row range blended vertically, 16 bits a channel, with one
    // spare pixel for a one-pixel-wide source.
    std::vector<uint16_t> blended(channels, 0);
    // Per column: where its pair starts in the blended row, and its two
    // weights side by side (the left one low) as the multiply-add takes them.
    std::vector<int> offsets(columns.size());
    std::vector<int32_t> weights(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
        offsets[i] = (columns[i].at - first) * 4;
        const auto right = static_cast<uint32_t>(columns[i].frac);
        weights[i] = static_cast<int32_t>(right << 16 | (kOne - right));
    }
    for (int y = 0; y < window.h; ++y) {
        const Tap& row = rows[static_cast<size_t>(y)];
        const uint8_t* top =
            src + static_cast<ptrdiff_t>(row.at) * srcPitch + static_cast<ptrdiff_t>(first) * 4;
        const uint8_t* bottom = row.at + 1 < srcH ? top + srcPitch : top;
        const unsigned down = static_cast<unsigned>(row.frac);
        const unsigned up = kOne - down;
        const int n = real * 4;
        uint16_t* mid = blended.data();
        for (int k = 0; k < n; ++k) {
            mid[k] = static_cast<uint16_t>(top[k] * up + bottom[k] * down);
        }
        uint8_t* to = out + static_cast<ptrdiff_t>(y) * outPitch;
        int x = 0;
#if defined(__SSE2__)
        // A pixel and its right neighbour, channel by channel side by side,
        // each pair summed with its weights in one multiply-add: SDL's sums.
        auto pixel = [&](int i) {
            const __m128i pair =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(mid + offsets[i]));
            const __m128i sides = _mm_unpacklo_epi16(pair, _mm_srli_si128(pair, 8));
            return _mm_srli_epi32(_mm_madd_epi16(sides, _mm_set1_epi32(weights[i])), 14);
        };
        for (; x + 2 <= window.w; x += 2) {
            const __m128i two = _mm_packs_epi32(pixel(x), pixel(x + 1));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to + static_cast<size_t>(x) * 4),
                             _mm_packus_epi16(two, two));
        }
#endif
        for (; x < window.w; ++x) {
            const uint16_t* a = mid + offsets[static_cast<size_t>(x)];
            const auto packed = static_cast<uint32_t>(weights[static_cast<size_t>(x)]);
            const unsigned left = packed & 0xffff;
            const unsigned right = packed >> 16;
            for (int c = 0; c < 4; ++c) {
                to[x * 4 + c] = static_cast<uint8_t>((a[c] * left + a[c + 4] * right) >> 14);
            }
        }
    }
    return true;
}

}  // namespace engine
