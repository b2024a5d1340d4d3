/*
 * Holds an image as RGBA pixels, as its encoded file, or both, and moves between these states on
 * demand. Reading pixels() calls DecodeNow when only the file is held, and ReleasePixels goes back
 * to the file alone. AlphaAt answers hit tests on a released texture from a small mask, and
 * greyPixels caches a grey copy tied to the revision. The caches are mutable, so even const calls
 * change them; width and height are valid in every state.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/io/Png.h"
#include "engine/render/TextureKeep.h"
#include "engine/render/UnreadablePicture.h"

#include <algorithm>

namespace engine {

namespace {

// Assigning {} keeps a vector's capacity: this gives the memory back.
void Free(std::vector<uint8_t>& bytes) {
    std::vector<uint8_t>().swap(bytes);
}

}  // namespace

Texture::Texture(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : name_(std::move(name)),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(std::move(rgba)) {
    // Forces the buffer to exactly four bytes per pixel: short input is filled with zeros and long
    // input is cut, so index arithmetic elsewhere stays in range.
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
}

Texture::~Texture() {
    // A frame kept to be drawn later may still draw it.
    TextureKeep::Destroying(*this);
}

void Texture::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    // The kept file no longer matches the new pixels. Without it ReleasePixels returns false from
    // now on, so these pixels cannot be lost; the alpha mask is dropped for the same reason.
    Free(encoded_);
    decoded_ = true;
    Free(alpha_);
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_ = std::move(rgba);
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
    // Marks the grey copy as stale, since greyPixels compares revisions.
    ++revision_;
}

void Texture::DecodeNow() const {
    std::string why;
    std::optional<RgbaImage> image = Png::Decode(ByteView(encoded_.data(), encoded_.size()), &why);
    // Set before the outcome is known, so a pixels() call made while the failure is being reported
    // does not start another decode.
    decoded_ = true;
    // The size must equal the one already published, because atlas rectangles and AlphaAt's
    // indices were worked out from it.
    if (image && image->width == width_ && image->height == height_) {
        pixels_ = std::move(image->pixels);
        return;
    }
    // A failure is told once: without the file the pixels are never released.
    Free(encoded_);
    if (image) {
        why = "its size changed";
    }
    Log::Error("texture {}: cannot decode: {}", name_, why);
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
    ReportUnreadablePicture(*this, why);
}

bool Texture::ReleasePixels() const {
    if (!decoded_) {
        return true;
    }
    // Without the file the pixels could not be made again, so they stay.
    if (encoded_.empty()) {
        return false;
    }
    Free(pixels_);
    Free(grey_);
    // Revisions start at 1, so 0 matches none and the next greyPixels call rebuilds the copy.
    greyRevision_ = 0;
    decoded_ = false;
    return true;
}

uint8_t Texture::AlphaAt(int x, int row) const {
    if (x < 0 || row < 0 || x >= width_ || row >= height_) {
        return 0;
    }
    // In a texture 10 wide, x 3 in row 2 is pixel 23, whose alpha is byte 95.
    const size_t at = static_cast<size_t>(row) * width_ + x;
    if (decoded_) {
        return pixels_[at * 4 + 3];
    }
    if (alpha_.empty()) {
        // Hit tests come often and read little: a mask a quarter of the pixels' size.
        DecodeNow();
        alpha_.resize(static_cast<size_t>(width_) * height_);
        for (size_t i = 0; i < alpha_.size(); ++i) {
            alpha_[i] = pixels_[i * 4 + 3];
        }
        // After a good decode this frees the pixels again and leaves the mask. After a failed one
        // the file is gone, so decoded_ stays true.
        ReleasePixels();
        if (decoded_) {
            return pixels_[at * 4 + 3];  // the file failed to decode: kept transparent
        }
    }
    return alpha_[at];
}

const std::vector<uint8_t>& Texture::greyPixels() const {
    const std::vector<uint8_t>& px = pixels();
    if (greyRevision_ != revision_) {
        grey_.resize(px.size());
        // The weights add up to 256, so the shift by 8 keeps white at 255; pure red gives 255 * 77
        // >> 8 = 76.
        for (size_t i = 0; i + 3 < px.size(); i += 4) {
            // Rec. 601 luma in integers: cheap and close enough for art.
            unsigned y = (px[i] * 77u + px[i + 1] * 150u + px[i + 2] * 29u) >> 8;
            grey_[i] = grey_[i + 1] = grey_[i + 2] = static_cast<uint8_t>(y);
            grey_[i + 3] = px[i + 3];
        }
        greyRevision_ = revision_;
        ++greyCopies_;
    }
    return grey_;
}

std::shared_ptr<Texture> Texture::FromPng(std::string name, std::span<const uint8_t> bytes,
                                          std::string* error) {
    std::string why;
    auto image = Png::Decode(ByteView(bytes.data(), bytes.size()), &why);
    if (!image) {
        if (error != nullptr) {
            *error = name + ": " + why;
        }
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(std::move(name), image->width, image->height,
                                             std::move(image->pixels));
    // Keeping a copy of the file is what lets ReleasePixels free the decoded pixels later.
    texture->encoded_.assign(bytes.begin(), bytes.end());
    return texture;
}

std::shared_ptr<Texture> Texture::FromPngOnFirstUse(std::string name, std::vector<uint8_t> encoded,
                                                    std::string* error) {
    std::string why;
    std::optional<ImageSize> size = Png::ReadSize(ByteView(encoded.data(), encoded.size()), &why);
    if (!size) {
        if (error != nullptr) {
            *error = name + ": " + why;
        }
        return nullptr;
    }
    // No pixels yet: the constructor's buffer would be as large as the decoded one.
    auto texture = std::make_shared<Texture>(std::move(name), 0, 0, std::vector<uint8_t>{});
    // Set directly, leaving pixels_ empty; decoded_ must then be false so that pixels() decodes
    // before handing out the buffer.
    texture->width_ = size->width;
    texture->height_ = size->height;
    texture->encoded_ = std::move(encoded);
    texture->decoded_ = false;
    return texture;
}

std::shared_ptr<Texture> Texture::Solid(std::string name, int width, int height, uint8_t r,
                                        uint8_t g, uint8_t b, uint8_t a) {
    // Clamps like the constructor, so a negative size gives an empty image, and multiplies as
    // size_t to avoid int overflow.
    std::vector<uint8_t> px(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = a;
    }
    return std::make_shared<Texture>(std::move(name), width, height, std::move(px));
}

}  // namespace engine
