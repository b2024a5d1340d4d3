#pragma once

#include "engine/io/IoResult.h"

#include <optional>
#include <string>

namespace engine {

// Pixels in memory: RGBA, 8 bits per channel, rows top to bottom, no padding.
struct RgbaImage {
    int width = 0;
    int height = 0;
    Bytes pixels;
};

class Png {
public:
    // Larger images are refused rather than decoded.
    static constexpr std::uint32_t kMaxSide = 16384;

    // Any image SDL_image reads is accepted and converted to RGBA.
    static std::optional<RgbaImage> Decode(ByteView bytes, std::string* error = nullptr);
    static std::optional<Bytes> Encode(const RgbaImage& image, std::string* error = nullptr);
};

}  // namespace engine
