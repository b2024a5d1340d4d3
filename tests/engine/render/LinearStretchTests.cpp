// A window of the linear stretch must hold the pixels SDL's whole stretch
// has there: the software backend blits that window in place of SDL's
// picture, and screenshots must not change for it.
#include "engine/render/LinearStretch.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using engine::LinearStretch;

namespace {

// Noise in every channel, alpha too, so each rounding shows.
SDL_Surface* NoiseSurface(int w, int h, uint32_t seed) {
    // The caller frees the surface. Rows are reached through the pitch, which may be larger than w
    // * 4.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        for (int x = 0; x < w * 4; ++x) {
            row[x] = static_cast<uint8_t>(random() & 0xff);
        }
    }
    return s;
}

struct StretchCase {
    const char* what;
    SDL_Rect src;  // inside a 40 x 30 picture
    int dstW;
    int dstH;
};

// Source rectangles must stay inside 40 x 30, as SDL would clip one that does not and the two
// stretches would no longer match. The column at x = 39 is the picture's last, so a read of a
// neighbour to its right would leave the picture.
const StretchCase kStretches[] = {
    {"up, whole picture", {0, 0, 40, 30}, 97, 71},
    {"up by a whole factor", {0, 0, 40, 30}, 160, 90},
    {"down", {0, 0, 40, 30}, 17, 11},
    {"up across, down along", {3, 2, 20, 28}, 61, 9},
    {"one axis kept", {5, 4, 30, 20}, 30, 47},
    {"a part of the picture", {7, 5, 13, 9}, 50, 44},
    {"one pixel wide and high", {12, 8, 1, 1}, 9, 7},
    {"one pixel wide", {39, 0, 1, 30}, 6, 55},
    {"to one pixel", {0, 0, 40, 30}, 1, 1},
    {"barely scaled", {0, 0, 40, 30}, 41, 31},
};

// Windows as fractions of the destination: the whole of it, inner parts, each
// edge and corner, single pixels.
struct WindowCase {
    const char* what;
    double x0, y0, x1, y1;
};

const WindowCase kWindows[] = {
    {"whole", 0, 0, 1, 1},
    {"middle", 0.3, 0.25, 0.7, 0.8},
    {"left edge", 0, 0.2, 0.4, 0.9},
    {"right edge", 0.6, 0.1, 1, 0.5},
    {"top edge", 0.1, 0, 0.9, 0.3},
    {"bottom edge", 0.2, 0.6, 0.8, 1},
    {"top left corner", 0, 0, 0.1, 0.1},
    {"bottom right corner", 0.95, 0.9, 1, 1},
    {"one column", 0.5, 0, 0.5, 1},
    {"one row", 0, 0.5, 1, 0.5},
};

// Fractions scale to the last pixel index and both ends are included, so a window has at least one
// pixel and never leaves the destination. With w = 97, "middle" runs from int(28.8) = 28 to
// int(67.2) = 67, a width of 40; with w = 1 every fraction falls on pixel 0.
LinearStretch::Window WindowOf(const WindowCase& c, int w, int h) {
    LinearStretch::Window win;
    win.x = static_cast<int>(c.x0 * (w - 1));
    win.y = static_cast<int>(c.y0 * (h - 1));
    win.w = static_cast<int>(c.x1 * (w - 1)) - win.x + 1;
    win.h = static_cast<int>(c.y1 * (h - 1)) - win.y + 1;
    return win;
}

TEST(LinearStretchTest, AWindowHoldsTheWholeStretchsPixels) {
    SDL_Surface* picture = NoiseSurface(40, 30, 5);
    for (const StretchCase& s : kStretches) {
        SCOPED_TRACE(s.what);
        SDL_Surface* whole =
            SDL_CreateRGBSurfaceWithFormat(0, s.dstW, s.dstH, 32, SDL_PIXELFORMAT_RGBA32);
        // SDL's own stretch over the full destination is the reference that each window is
        // compared with.
        ASSERT_EQ(SDL_SoftStretchLinear(picture, &s.src, whole, nullptr), 0) << SDL_GetError();
        // Stretch takes no source rectangle, only a pointer to its first pixel and its size, so
        // the offset is applied here while the pitch stays that of the whole picture.
        const uint8_t* from = static_cast<const uint8_t*>(picture->pixels) +
                              static_cast<size_t>(s.src.y) * picture->pitch +
                              static_cast<size_t>(s.src.x) * 4;
        for (const WindowCase& w : kWindows) {
            SCOPED_TRACE(w.what);
            const LinearStretch::Window win = WindowOf(w, s.dstW, s.dstH);
            // Rows wider than the window, the spare bytes marked: none is written.
            const int pitch = win.w * 4 + 8;
            std::vector<uint8_t> out(static_cast<size_t>(pitch) * win.h, 0xa5);
            ASSERT_TRUE(LinearStretch::Stretch(from, picture->pitch, s.src.w, s.src.h, s.dstW,
                                               s.dstH, win, out.data(), pitch));
            // Holds the first difference found and ends the loops once set, so a broken case
            // reports one pixel instead of thousands.
            std::string first;
            for (int y = 0; y < win.h && first.empty(); ++y) {
                // Row y of the window is row win.y + y of the whole picture, shifted by win.x
                // pixels of 4 bytes.
                const uint8_t* want = static_cast<const uint8_t*>(whole->pixels) +
                                      static_cast<size_t>(win.y + y) * whole->pitch +
                                      static_cast<size_t>(win.x) * 4;
                const uint8_t* got = out.data() + static_cast<size_t>(y) * pitch;
                for (int i = 0; i < win.w * 4 && first.empty(); ++i) {
                    if (got[i] != want[i]) {
                        first = "pixel (" + std::to_string(win.x + i / 4) + ", " +
                                std::to_string(win.y + y) + ") channel " + std::to_string(i % 4) +
                                ": " + std::to_string(got[i]) + " instead of " +
                                std::to_string(want[i]);
                    }
                }
                // The last 8 bytes of each row belong to no window pixel and must still hold the
                // 0xa5 fill.
                for (int i = win.w * 4; i < pitch && first.empty(); ++i) {
                    if (got[i] != 0xa5) {
                        first = "wrote past the window in row " + std::to_string(y);
                    }
                }
            }
            EXPECT_TRUE(first.empty()) << first;
        }
        SDL_FreeSurface(whole);
    }
    SDL_FreeSurface(picture);
}

TEST(LinearStretchTest, RefusesWindowsAndSizesItCannotStretch) {
    SDL_Surface* picture = NoiseSurface(8, 8, 9);
    const auto* from = static_cast<const uint8_t*>(picture->pixels);
    std::vector<uint8_t> out(64 * 4, 0x5a);
    // Windows that overrun do so by little: x = 13 with width 4 ends at 17 of 16, and y = 14 with
    // height 4 ends at 18. The 70000 case has a window that fits, so the size alone must cause the
    // refusal.
    struct Refused {
        const char* what;
        int srcW, srcH, dstW, dstH;
        LinearStretch::Window win;
    };
    const Refused cases[] = {
        {"window left of the destination", 8, 8, 16, 16, {-1, 0, 4, 4}},
        {"window above it", 8, 8, 16, 16, {0, -2, 4, 4}},
        {"window past its right", 8, 8, 16, 16, {13, 0, 4, 4}},
        {"window past its bottom", 8, 8, 16, 16, {0, 14, 4, 4}},
        {"empty window", 8, 8, 16, 16, {2, 2, 0, 3}},
        {"empty source", 0, 8, 16, 16, {0, 0, 4, 4}},
        {"empty destination", 8, 8, 16, 0, {0, 0, 4, 4}},
        {"destination past 16 bits", 8, 8, 70000, 16, {0, 0, 4, 4}},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        // A pitch of 16 is exactly four pixels, the width of most windows here.
        EXPECT_FALSE(LinearStretch::Stretch(from, picture->pitch, c.srcW, c.srcH, c.dstW, c.dstH,
                                            c.win, out.data(), 16));
        // Refusal has to come before the first write, so the whole buffer must keep its fill.
        EXPECT_EQ(out, std::vector<uint8_t>(64 * 4, 0x5a)) << "wrote a refused window";
    }
    SDL_FreeSurface(picture);
}

}  // namespace
