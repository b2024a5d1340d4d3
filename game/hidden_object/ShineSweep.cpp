/*
 * Draws a moving highlight over a sprite without a shader, by adding a slanted slice of the
 * sprite's own texture on top of it. The numbers come from the object's SpriteMaterial, so whoever
 * changes that material moves or fades the shine. IsRenderVisible decides whether there is
 * anything to show, and DrawWorld builds one quad from the same Band computation.
 */
#include "game/hidden_object/ShineSweep.h"

#include "engine/core/GameObject.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderable.h"
#include "game/hidden_object/Material.h"
#include "game/hidden_object/SpriteMaterial.h"

#include <algorithm>

namespace game {

engine::SpriteRenderer* ShineSweep::Sprite() const {
    return gameObject()->GetComponent<engine::SpriteRenderer>();
}

// Order and layer are read from the sprite at each call, so the shine follows later changes to it;
// the base values serve an object with no sprite.
int ShineSweep::sortingOrder() const {
    engine::SpriteRenderer* s = Sprite();
    return s != nullptr ? s->sortingOrder() : RendererComponent::sortingOrder();
}

int ShineSweep::sortingLayerIndex() const {
    engine::SpriteRenderer* s = Sprite();
    return s != nullptr ? s->sortingLayerIndex() : RendererComponent::sortingLayerIndex();
}

// Location 0.5 and width 0.2 give 0.28 to 0.48 at the bottom and 0.52 to 0.72 at the top. At
// location 0 the bottom, -0.22 to -0.02, clamps to nothing while the top keeps 0.02 to 0.22, so
// the band is still drawn, as a triangle.
bool ShineSweep::Band(float location, float width, float out[4]) {
    const float half = width * 0.5f;
    // The top edge leads: the band leans to the right.
    const float raw[4] = {location - half - SLANT, location + half - SLANT, location - half + SLANT,
                          location + half + SLANT};
    if (raw[1] <= 0.0f && raw[3] <= 0.0f) {
        return false;
    }
    if (raw[0] >= 1.0f && raw[2] >= 1.0f) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        out[i] = std::clamp(raw[i], 0.0f, 1.0f);
    }
    // One edge with some length is enough; a width of 0 fails here.
    return out[1] > out[0] || out[3] > out[2];
}

bool ShineSweep::IsRenderVisible() const {
    engine::SpriteRenderer* s = Sprite();
    Material* m = SpriteMaterial::Of(gameObject());
    // The shader and the strength are tested here and not again in DrawWorld.
    if (s == nullptr || !s->enabled() || !s->IsRenderVisible() || m == nullptr ||
        m->shader != Material::ShinyShader) {
        return false;
    }
    float band[4];
    return m->GetFloat("_AlphaMultiplier") > 0.0f &&
           Band(m->GetFloat("_ShineLocation"), m->GetFloat("_ShineWidth"), band);
}

void ShineSweep::DrawWorld(const engine::RenderView& view, engine::DrawList& out) {
    engine::SpriteRenderer* s = Sprite();
    Material* m = SpriteMaterial::Of(gameObject());
    engine::Vec2 world[4];
    if (s == nullptr || m == nullptr || !s->WorldCorners(world)) {
        return;
    }
    float band[4];
    if (!Band(m->GetFloat("_ShineLocation"), m->GetFloat("_ShineWidth"), band)) {
        return;
    }
    // Corners bottom-left, bottom-right, top-right, top-left of the sprite.
    auto at = [&](float u, bool top) {
        engine::Vec2 bottom = engine::Vec2::Lerp(world[0], world[1], u);
        engine::Vec2 upper = engine::Vec2::Lerp(world[3], world[2], u);
        return view.worldToScreen.Apply(top ? upper : bottom);
    };
    engine::Rect uv = s->sprite()->uv();
    auto uvAt = [&](float u, bool top) {
        return engine::Vec2{uv.x + uv.width * u, top ? uv.yMax() : uv.y};
    };
    engine::Color tint = engine::Color::White();
    tint.a = std::clamp(m->GetFloat("_AlphaMultiplier") * s->alpha(), 0.0f, 1.0f);
    engine::DrawCommand cmd;
    cmd.texture = s->sprite()->texture.get();
    cmd.blend = engine::BlendMode::Additive;
    // Band lists the top edge left to right; swapping its two ends walks the corners around the
    // quad, as the two triangles below need.
    const float us[4] = {band[0], band[1], band[3], band[2]};
    const bool tops[4] = {false, false, true, true};
    for (int i = 0; i < 4; ++i) {
        cmd.vertices.push_back({at(us[i], tops[i]), tint, uvAt(us[i], tops[i])});
    }
    cmd.indices = {0, 1, 2, 0, 2, 3};
    out.Add(std::move(cmd));
}

}  // namespace game
