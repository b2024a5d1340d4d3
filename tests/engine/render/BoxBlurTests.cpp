/*
 * Checks the two halves of the box blur on small RGBA buffers: shrinking by block averages, and
 * blurring in place, where a flat picture must stay exact and a lone point must spread evenly.
 */
#include "engine/render/BoxBlur.h"

#include <gtest/gtest.h>

using engine::BoxBlur;

namespace {

TEST(BoxBlurTest, DownsampleAveragesBlocksAndRoundsSizeUp) {
    // 3 x 1: two pixels of 0 and 200 average to 100; the odd one stays.
    std::vector<uint8_t> px = {0, 0, 0, 255, 200, 200, 200, 255, 50, 60, 70, 255};
    int w = 0, h = 0;
    auto out = BoxBlur::Downsample(px, 3, 1, 2, w, h);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 1);
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(out[0], 100);
    EXPECT_EQ(out[4], 50);
    EXPECT_EQ(out[6], 70);
}

TEST(BoxBlurTest, SpreadsAPointAndKeepsFlatAreas) {
    const int w = 21, h = 21;
    std::vector<uint8_t> flat(w * h * 4, 90);
    BoxBlur::Blur(flat, w, h, 3, 3);
    for (uint8_t v : flat) {
        ASSERT_EQ(v, 90);
    }

    std::vector<uint8_t> dot(w * h * 4, 0);
    auto at = [&](int x, int y) { return dot[(y * w + x) * 4]; };
    dot[(10 * w + 10) * 4] = 255;
    // (12, 12) is 2 pixels off on both axes, so a value there shows that the blur runs across and
    // along.
    BoxBlur::Blur(dot, w, h, 2, 1);
    EXPECT_LT(at(10, 10), 255);
    EXPECT_GT(at(12, 12), 0);
    EXPECT_EQ(at(13, 10), 0);          // beyond the radius
    EXPECT_EQ(at(11, 10), at(9, 10));  // symmetric
}

}  // namespace
