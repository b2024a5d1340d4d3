#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// SDL's linear stretch (SDL_SoftStretchLinear) of an RGBA8 picture to a
// destination size, computed for one window of that destination only. Each
// destination pixel is sampled where the whole stretch samples it (SDL's
// fixed-point steps counted from the destination's first pixel) and rounded
// by the same sums, so the window holds exactly the whole stretch's pixels
// there. A copy several screens large that the screen cuts then costs one
// screen of stretching, not its whole size.
class LinearStretch {
public:
    struct Window {
        int x = 0;  // in the destination, which starts at 0, 0
        int y = 0;
        int w = 0;
        int h = 0;
    };

    // `src` is the first pixel of the source rectangle, srcW x srcH pixels
    // in rows `srcPitch` bytes apart; the window is written to `out` in rows
    // `outPitch` bytes apart. False, writing nothing, for a window that is
    // not inside dstW x dstH, empty sizes, or sizes past SDL's limit (65535).
    static bool Stretch(const uint8_t* src, int srcPitch, int srcW, int srcH, int dstW, int dstH,
                        const Window& window, uint8_t* out, int outPitch);

private:
    // Where one destination column (or row) samples: source pixels `at` and
    // `at` + 1, the second weighted `frac` of 128.
    struct Tap {
        int at = 0;
        int frac = 0;
    };
    static std::vector<Tap> Taps(int srcN, int dstN, int from, int count);
};

}  // namespace engine
