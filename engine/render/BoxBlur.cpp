/*
 * Shrinks and blurs RGBA8 pixel buffers on the CPU. Downsample makes a smaller copy by averaging
 * blocks; Blur works in place, running over the rows and then the columns in each pass. Splitting
 * the box into two line passes with a sliding sum keeps the cost per pixel independent of the
 * radius. Each line is first copied to a scratch buffer, because its pixels are overwritten while
 * later sums still need the old values.
 */
#include "engine/render/BoxBlur.h"

#include <algorithm>

namespace engine {

std::vector<uint8_t> BoxBlur::Downsample(const std::vector<uint8_t>& rgba, int width, int height,
                                         int factor, int& outWidth, int& outHeight) {
    factor = std::max(factor, 1);
    // Rounds up so that leftover pixels get a block of their own: width 5 with factor 2 gives 3.
    outWidth = width > 0 ? (width + factor - 1) / factor : 0;
    outHeight = height > 0 ? (height + factor - 1) / factor : 0;
    std::vector<uint8_t> out(static_cast<size_t>(outWidth) * outHeight * 4);
    for (int oy = 0; oy < outHeight; ++oy) {
        for (int ox = 0; ox < outWidth; ++ox) {
            unsigned sum[4] = {0, 0, 0, 0};
            unsigned n = 0;
            // Blocks at the far edges stop at the image border, and n counts the pixels really
            // read, so partial blocks are not darkened.
            for (int y = oy * factor; y < std::min(height, (oy + 1) * factor); ++y) {
                for (int x = ox * factor; x < std::min(width, (ox + 1) * factor); ++x) {
                    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                    for (int c = 0; c < 4; ++c) {
                        sum[c] += p[c];
                    }
                    ++n;
                }
            }
            uint8_t* o = &out[(static_cast<size_t>(oy) * outWidth + ox) * 4];
            for (int c = 0; c < 4; ++c) {
                o[c] = static_cast<uint8_t>(n > 0 ? sum[c] / n : 0);
            }
        }
    }
    return out;
}

namespace {

// One running-sum box pass along a line of count pixels spaced stride apart.
void BlurLine(uint8_t* base, int count, size_t stride, int radius, std::vector<uint8_t>& tmp) {
    tmp.resize(static_cast<size_t>(count) * 4);
    for (int i = 0; i < count; ++i) {
        std::copy_n(base + i * stride, 4, &tmp[static_cast<size_t>(i) * 4]);
    }
    int window = 2 * radius + 1;
    auto at = [&](int i, int c) {
        return static_cast<int>(tmp[static_cast<size_t>(std::clamp(i, 0, count - 1)) * 4 + c]);
    };
    for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int i = -radius; i <= radius; ++i) {
            sum += at(i, c);
        }
        for (int i = 0; i < count; ++i) {
            base[i * stride + c] = static_cast<uint8_t>(sum / window);
            // Slides the window by one pixel. With radius 1 at i = 0 the sum covers -1 to 1, then
            // gains pixel 2 and drops pixel -1. Out-of-range indices repeat the edge pixel, so the
            // divisor stays the same along the whole line.
            sum += at(i + radius + 1, c) - at(i - radius, c);
        }
    }
}

}  // namespace

void BoxBlur::Blur(std::vector<uint8_t>& rgba, int width, int height, int radius, int passes) {
    if (radius <= 0 || width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * height * 4) {
        return;
    }
    std::vector<uint8_t> tmp;
    for (int p = 0; p < passes; ++p) {
        for (int y = 0; y < height; ++y) {
            BlurLine(&rgba[static_cast<size_t>(y) * width * 4], width, 4, radius, tmp);
        }
        for (int x = 0; x < width; ++x) {
            // Vertical neighbours lie one full row of bytes apart, hence the stride of width * 4.
            BlurLine(&rgba[static_cast<size_t>(x) * 4], height, static_cast<size_t>(width) * 4,
                     radius, tmp);
        }
    }
}

}  // namespace engine
