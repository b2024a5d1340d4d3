#pragma once

#include "engine/render/RendererComponent.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

// The shine of an item drawn without shaders: a slanted band of the item's own
// sprite added over it, brightening only where the sprite is opaque. The band
// sits where the item's shiny material puts "_ShineLocation" (0 left, 1 right),
// "_ShineWidth" wide, at "_AlphaMultiplier" strength; nothing shows while the
// item has any other material.
class ShineSweep final : public engine::RendererComponent {
public:
    static constexpr float SLANT = 0.12f;

    // Drawn with the sprite, just after it.
    int sortingOrder() const override;
    int sortingLayerIndex() const override;
    bool IsRenderVisible() const override;
    void DrawWorld(const engine::RenderView& view, engine::DrawList& out) override;

    // The band's span along the sprite's width, bottom and top edges, each
    // clamped to [0, 1]: {bottomFrom, bottomTo, topFrom, topTo}; false when
    // the band lies wholly outside the sprite.
    static bool Band(float location, float width, float out[4]);

private:
    engine::SpriteRenderer* Sprite() const;
};

}  // namespace game
