#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// CPU blur for the backdrop behind windows: shrink, then repeated box blurs
// (three passes look close to a Gaussian).
class BoxBlur {
public:
    // Averages factor x factor blocks; the result is ceil(w / factor) wide.
    static std::vector<uint8_t> Downsample(const std::vector<uint8_t>& rgba, int width, int height,
                                           int factor, int& outWidth, int& outHeight);
    // In place, RGBA8, edges clamped.
    static void Blur(std::vector<uint8_t>& rgba, int width, int height, int radius, int passes);
};

}  // namespace engine
