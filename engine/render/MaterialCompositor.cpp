/*
 * Bakes a sprite and its material into a new RGBA texture, pixel by pixel. Composes tells whether
 * there is anything to bake. Compose maps each texture through a Sampler onto the output grid,
 * then applies mask, normal shading, light spots and overlay in that order. Colours stay floats
 * until ToByte, so values above 255 can still be blended down by the overlay. Rows are counted
 * from the bottom, while pixel storage starts at the top.
 */
#include "engine/render/MaterialCompositor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

namespace {

struct Region {
    int x = 0;
    int y = 0;  // from the bottom
    int width = 0;
    int height = 0;
};

// The corner is floored and the size rounded, with a negative size becoming 0: (10.7, -0.5, 31.6,
// 8) gives x 10, y -1, width 32, height 8.
Region ToRegion(Vec4 v) {
    return {static_cast<int>(std::floor(v.x)), static_cast<int>(std::floor(v.y)),
            std::max(0, static_cast<int>(std::lround(v.z))),
            std::max(0, static_cast<int>(std::lround(v.w)))};
}

Region WholeOf(const Texture& t) {
    return {0, 0, t.width(), t.height()};
}

// A texture read through a region scaled onto the output, nearest texel.
class Sampler {
public:
    Sampler() = default;
    // A null texture or an empty region leaves texture_ null, which operator bool reports; Row and
    // At must not be called then. The columns are worked out once here because each output row
    // reads the same ones.
    Sampler(const Texture* texture, Region region, int outWidth, int outHeight)
        : texture_(texture), region_(region) {
        if (texture_ == nullptr || region_.width <= 0 || region_.height <= 0 ||
            texture_->width() <= 0 || texture_->height() <= 0) {
            texture_ = nullptr;
            return;
        }
        columns_.resize(static_cast<size_t>(outWidth));
        for (int i = 0; i < outWidth; ++i) {
            // A region 4 wide at x 10 spread over 8 outputs reads columns 10, 10, 11, 11, 12, 12,
            // 13, 13. The product is taken in 64 bits so that it cannot overflow an int.
            int x =
                region_.x + static_cast<int>(static_cast<int64_t>(i) * region_.width / outWidth);
            // A region reaching past the texture repeats the edge texel instead of reading outside
            // the pixels.
            columns_[static_cast<size_t>(i)] = std::clamp(x, 0, texture_->width() - 1);
        }
        outHeight_ = outHeight;
    }

    explicit operator bool() const { return texture_ != nullptr; }

    // Row j of the output counted from the bottom: the texture row it reads.
    const uint8_t* Row(int j) const {
        int y = region_.y + static_cast<int>(static_cast<int64_t>(j) * region_.height / outHeight_);
        y = std::clamp(y, 0, texture_->height() - 1);
        // Flips to storage order: in a texture 64 high, y 0 is row 63.
        int row = texture_->height() - 1 - y;
        return texture_->pixels().data() + static_cast<size_t>(row) * texture_->width() * 4;
    }
    // The row must come from Row of the same sampler, since the column table fits that texture's
    // width.
    const uint8_t* At(const uint8_t* row, int i) const {
        return row + static_cast<size_t>(columns_[static_cast<size_t>(i)]) * 4;
    }

private:
    const Texture* texture_ = nullptr;
    Region region_;
    std::vector<int> columns_;
    int outHeight_ = 1;
};

// Rounds before clamping: 254.6 becomes 255, 300 becomes 255 and -3 becomes 0.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

// A main rectangle on its own does not count. Lights need both a filled array and a positive
// _LightsCount.
bool MaterialCompositor::Composes(const Material& m) {
    if (m.HasTexture("_MaskTex") || m.HasTexture("_OverlayTex") || m.HasTexture("_NormalMap")) {
        return true;
    }
    const std::vector<Vec4>* lights = m.GetVectorArray("_Lights");
    return lights != nullptr && !lights->empty() && m.GetInt("_LightsCount") > 0;
}

// Returns null when the sprite has no texture or the chosen rectangle is empty, so callers must
// handle a missing result.
TexturePtr MaterialCompositor::Compose(const Sprite& sprite, const Material& m) {
    if (!sprite.texture) {
        return nullptr;
    }
    const Texture& main = *sprite.texture;
    Region mainRegion =
        m.HasVector("_MainTexAtlasPos")
            ? ToRegion(m.GetVector("_MainTexAtlasPos"))
            : ToRegion({sprite.rect.x, sprite.rect.y, sprite.rect.width, sprite.rect.height});
    // The output has one pixel per texel of the region. An empty region gets size 1 here, but the
    // picture sampler then refuses it.
    const int w = std::max(1, mainRegion.width);
    const int h = std::max(1, mainRegion.height);
    Sampler picture(&main, mainRegion, w, h);
    if (!picture) {
        return nullptr;
    }

    // A missing texture yields an empty sampler, which makes the pixel loop skip that step.
    auto sampler = [&](const char* texName, const char* posName) {
        TexturePtr tex = m.GetTexture(texName);
        if (!tex) {
            return Sampler();
        }
        Region r = m.HasVector(posName) ? ToRegion(m.GetVector(posName)) : WholeOf(*tex);
        return Sampler(tex.get(), r, w, h);
    };
    // Shared owners keep the textures alive while the samplers read them.
    TexturePtr maskTex = m.GetTexture("_MaskTex");
    TexturePtr overlayTex = m.GetTexture("_OverlayTex");
    TexturePtr normalTex = m.GetTexture("_NormalMap");
    Sampler mask = sampler("_MaskTex", "_MaskTexAtlasPos");
    Sampler overlay = sampler("_OverlayTex", "_OverlayTexAtlasPos");
    Sampler normals = normalTex ? Sampler(normalTex.get(), WholeOf(*normalTex), w, h) : Sampler();

    struct Spot {
        float x, y, radius;
    };
    std::vector<Spot> spots;
    if (const std::vector<Vec4>* lights = m.GetVectorArray("_Lights")) {
        // The count is held to the array's length and to at least 0, so a wrong _LightsCount
        // cannot index past the end.
        size_t count =
            std::min(lights->size(), static_cast<size_t>(std::max(0, m.GetInt("_LightsCount"))));
        for (size_t k = 0; k < count; ++k) {
            const Vec4& l = (*lights)[k];
            // Skipping radii of 0 or less also keeps the later division by the radius valid.
            if (l.z > 0) {
                // Positions scale by the whole texture, not the region: u 0.5 in a texture 512
                // wide is x 256. The radius is already in pixels.
                spots.push_back({l.x * static_cast<float>(main.width()),
                                 l.y * static_cast<float>(main.height()), l.z});
            }
        }
    }
    // The light of the normal map: from the upper left, towards the viewer.
    const float lx = -0.45f, ly = 0.55f, lz = 0.70f;
    const float lLen = std::sqrt(lx * lx + ly * ly + lz * lz);

    std::vector<uint8_t> out(static_cast<size_t>(w) * h * 4);
    for (int j = 0; j < h; ++j) {
        const uint8_t* pRow = picture.Row(j);
        const uint8_t* mRow = mask ? mask.Row(j) : nullptr;
        const uint8_t* oRow = overlay ? overlay.Row(j) : nullptr;
        const uint8_t* nRow = normals ? normals.Row(j) : nullptr;
        // Output row 0 is the picture's bottom, so it is written to the last stored row.
        uint8_t* dst = out.data() + static_cast<size_t>(h - 1 - j) * w * 4;
        for (int i = 0; i < w; ++i, dst += 4) {
            const uint8_t* p = picture.At(pRow, i);
            float r = p[0], g = p[1], b = p[2], a = p[3];
            if (mRow != nullptr) {
                a = a * mask.At(mRow, i)[3] / 255.0f;
            }
            if (nRow != nullptr) {
                const uint8_t* n = normals.At(nRow, i);
                // Maps bytes 0..255 to -1..1.
                float nx = n[0] / 127.5f - 1.0f, ny = n[1] / 127.5f - 1.0f,
                      nz = n[2] / 127.5f - 1.0f;
                float nLen = std::sqrt(nx * nx + ny * ny + nz * nz);
                if (nLen > 1e-4f) {
                    // Dividing by both lengths leaves the cosine of the angle to the light. A
                    // normal of (0, 0, 1) makes k exactly lz / lz = 1, one facing the light about
                    // 1.42, and one facing away is held at 0.35.
                    float lit = std::max(0.0f, (nx * lx + ny * ly + nz * lz) / (nLen * lLen));
                    // A flat normal keeps the picture's own brightness.
                    float k = std::clamp(lit * lLen / lz, 0.35f, 1.6f);
                    r *= k;
                    g *= k;
                    b *= k;
                }
            }
            if (!spots.empty()) {
                // The texel's centre in whole-texture pixels, the space the spots use: with the
                // region at x 10, the first pixel is at 10.5.
                float tx = static_cast<float>(mainRegion.x + i) + 0.5f;
                float ty = static_cast<float>(mainRegion.y + j) + 0.5f;
                float glow = 0.0f;
                for (const Spot& s : spots) {
                    float dx = tx - s.x, dy = ty - s.y;
                    float d2 = dx * dx + dy * dy;
                    if (d2 < s.radius * s.radius) {
                        // Squaring softens the edge: halfway out a spot gives 0.25, at its rim 0.
                        float f = 1.0f - std::sqrt(d2) / s.radius;
                        glow += f * f;
                    }
                }
                // Overlapping spots add up to at most 1, so red gains no more than about 140.
                // Alpha is left alone.
                glow = std::min(glow, 1.0f) * 0.55f;
                r += 255.0f * glow;
                g += 225.0f * glow;
                b += 150.0f * glow;
            }
            if (oRow != nullptr) {
                const uint8_t* o = overlay.At(oRow, i);
                float oa = o[3] / 255.0f;
                // Coming after the shading and glow, an opaque overlay texel hides both. The
                // picture's alpha stays, which keeps its shape.
                r += (o[0] - r) * oa;
                g += (o[1] - g) * oa;
                b += (o[2] - b) * oa;
            }
            dst[0] = ToByte(r);
            dst[1] = ToByte(g);
            dst[2] = ToByte(b);
            dst[3] = ToByte(a);
        }
    }
    return std::make_shared<Texture>(sprite.name + "#composed", w, h, std::move(out));
}

}  // namespace engine
