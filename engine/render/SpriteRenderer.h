#pragma once

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/RendererComponent.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace engine {

enum class SpriteDrawMode : uint8_t {
    Simple,  // the sprite at its own size (times the transform's scale)
    Sliced,  // 9-slice stretched to size(), borders kept
};

// Draws a sprite at its transform: pivot at the transform's origin, one world
// unit per pixelsPerUnit pixels.
class SpriteRenderer : public RendererComponent {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(SpritePtr sprite) : sprite_(std::move(sprite)) {}

    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    bool flipX() const { return flipX_; }
    bool flipY() const { return flipY_; }
    void SetFlipX(bool on) { flipX_ = on; }
    void SetFlipY(bool on) { flipY_ = on; }
    // Draws from the texture's grey copy.
    bool grey() const { return grey_; }
    void SetGrey(bool on) { grey_ = on; }
    BlendMode blend() const { return blend_; }
    void SetBlend(BlendMode mode) { blend_ = mode; }

    SpriteDrawMode drawMode() const { return drawMode_; }
    void SetDrawMode(SpriteDrawMode mode) { drawMode_ = mode; }
    // Size in world units for Sliced; the sprite's bounds otherwise.
    Vec2 size() const;
    void SetSize(Vec2 worldSize) { size_ = worldSize; }

    // World-space corners of the drawn quad (bottom-left, bottom-right,
    // top-right, top-left before flipping); false without a sprite.
    bool WorldCorners(Vec2 out[4]) const;
    // World bounding box of the drawn quad (empty without a sprite).
    Rect worldBounds() const;

    // This renderer's own material, made on first use; its parameters are
    // baked into the drawn texture (MaterialCompositor) when they ask for it.
    Material& material();
    bool hasMaterial() const { return material_ != nullptr; }
    // The texture drawn in place of the sprite's rectangle, baked again when
    // the material or the sprite has changed since; null when nothing is baked.
    const TexturePtr& composedTexture();
    // How many times this renderer has baked its material.
    int compositions() const { return compositions_; }

    bool IsRenderVisible() const override;
    void DrawWorld(const RenderView& view, DrawList& out) override;

private:
    SpritePtr sprite_;
    Color color_ = Color::White();
    bool flipX_ = false;
    bool flipY_ = false;
    bool grey_ = false;
    BlendMode blend_ = BlendMode::Alpha;
    SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
    Vec2 size_{0, 0};
    std::unique_ptr<Material> material_;
    TexturePtr composed_;
    uint64_t composedRevision_ = 0;
    SpritePtr composedSprite_;
    uint64_t composedTextureRevision_ = 0;
    int compositions_ = 0;
};

}  // namespace engine
