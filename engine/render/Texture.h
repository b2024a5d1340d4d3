#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// An RGBA8 image kept on the CPU side (the null backend and hit tests need the
// pixels) and uploaded by a drawing backend on first use. Rows top to bottom.
// One made from a picture file keeps the file: FromPngOnFirstUse decodes it
// the first time its pixels are read (most pages of the built-in atlases are
// never drawn in a run), and once a backend holds the picture its pixels can
// be freed and decoded again when read.
class Texture {
public:
    Texture(std::string name, int width, int height, std::vector<uint8_t> rgba);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const {
        if (!decoded_) {
            DecodeNow();
        }
        return pixels_;
    }
    // False while the pixels are only held as the encoded picture.
    bool decoded() const { return decoded_; }
    // Frees the pixels and the grey copy when the kept picture file gives
    // them back (a backend calls it once it holds an upload); false when
    // there is no such file. Hit tests then read an alpha mask.
    bool ReleasePixels() const;
    // The alpha of the pixel at `x` in `row` (rows top to bottom), without
    // keeping the pixels of a released texture.
    uint8_t AlphaAt(int x, int row) const;
    // Changes pixels (video frames, generated art); backends re-upload.
    void SetPixels(int width, int height, std::vector<uint8_t> rgba);
    uint64_t revision() const { return revision_; }

    // Luminance copy with alpha kept, made once per revision of the pixels.
    const std::vector<uint8_t>& greyPixels() const;
    // How many grey copies this texture has made (one per revision used).
    int greyCopiesMade() const { return greyCopies_; }

    // A PNG or JPEG picture, as RGBA; null with a reason on failure.
    static std::shared_ptr<Texture> FromPng(std::string name, std::span<const uint8_t> bytes,
                                            std::string* error = nullptr);
    // Sized from the picture's header now, decoded on first use. A picture
    // whose body then fails to decode logs why and reads as transparent.
    static std::shared_ptr<Texture> FromPngOnFirstUse(std::string name,
                                                      std::vector<uint8_t> encoded,
                                                      std::string* error = nullptr);
    // One colour, for plain shapes and tests.
    static std::shared_ptr<Texture> Solid(std::string name, int width, int height, uint8_t r,
                                          uint8_t g, uint8_t b, uint8_t a = 255);

    // Backend-owned upload of this texture; opaque to everything but the backend.
    struct BackendData {
        virtual ~BackendData() = default;
    };
    std::shared_ptr<BackendData>& backendData() const { return backend_; }
    std::shared_ptr<BackendData>& greyBackendData() const { return greyBackend_; }

private:
    void DecodeNow() const;

    std::string name_;
    int width_;
    int height_;
    mutable std::vector<uint8_t> pixels_;
    mutable std::vector<uint8_t> encoded_;
    mutable bool decoded_ = true;
    mutable std::vector<uint8_t> alpha_;  // of a released texture, made by the first hit test
    uint64_t revision_ = 1;
    mutable std::vector<uint8_t> grey_;
    mutable uint64_t greyRevision_ = 0;
    mutable int greyCopies_ = 0;
    mutable std::shared_ptr<BackendData> backend_;
    mutable std::shared_ptr<BackendData> greyBackend_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
