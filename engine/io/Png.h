#pragma once

#include "engine/io/IoResult.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// Pixels in memory: RGBA, 8 bits per channel, rows top to bottom, no padding.
struct RgbaImage {
    int width = 0;
    int height = 0;
    Bytes pixels;
};

// What a picture's header says, read without decoding it.
struct ImageSize {
    int width = 0;
    int height = 0;
};

class Png {
public:
    // Larger pictures are refused from their header, before anything is decoded:
    // the content's atlas pages are 2048 square, so four of them is room to spare.
    static constexpr std::uint32_t kMaxSide = 8192;
    static constexpr std::uint64_t kMaxPixels = 4096ull * 4096ull;

    // PNG and JPEG only, told by their signature and decoded as that format, so a
    // file claiming to be another kind never reaches a decoder; converted to RGBA.
    // libpng and libjpeg decode straight into the returned pixels.
    static std::optional<RgbaImage> Decode(ByteView bytes, std::string* error = nullptr);
    // The size from the header, under the same checks as Decode, for a
    // picture decoded later; a body that is corrupt is found only then.
    static std::optional<ImageSize> ReadSize(ByteView bytes, std::string* error = nullptr);
    static std::optional<Bytes> Encode(const RgbaImage& image, std::string* error = nullptr);
};

}  // namespace engine
