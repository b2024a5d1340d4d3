/*
 * On waking, draws one random spot per light inside the sprite's texture, moves that light there
 * and hands the same spots, as texture fractions with a radius, to the sprite's material.
 */
#include "game/minigames/puzzles/MapBlend.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/GameManager.h"

namespace game::Orvo {

std::string MapBlend::StreamId() {
    return GameManager::LocationId + "/lights";
}

void MapBlend::Awake() {
    _spriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
    engine::SpriteRenderer* renderer = _spriteRenderer.Get();
    if (renderer == nullptr || !renderer->sprite() || !renderer->sprite()->texture) {
        return;
    }
    const float w = static_cast<float>(renderer->sprite()->texture->width());
    const float h = static_cast<float>(renderer->sprite()->texture->height());
    engine::Random random = engine::Random::Stream(StreamId());
    std::vector<engine::Vec4> spots;
    for (const engine::Ref<engine::Transform>& ref : _lights) {
        float r1 = random.Value();
        float r2 = random.Value();
        // Local units count as texture pixels around a centre at zero: with w 200, r1 0.75 gives x
        // 50, and (50 + 100) / 200 gives 0.75 back for the material.
        engine::Vec3 at{r1 * w - w / 2, r2 * h - h / 2, 0.0f};
        // The numbers are drawn even for an absent light, which still adds its spot.
        if (engine::Transform* light = ref.Get()) {
            light->SetLocalPosition(at);
        }
        float radius = random.Range(50.0f, 150.0f);
        spots.push_back({(at.x + w / 2) / w, (at.y + h / 2) / h, radius, 0.0f});
    }
    engine::Material& material = renderer->material();
    material.SetVectorArray("_Lights", spots);
    material.SetInt("_LightsCount", static_cast<int>(spots.size()));
}

}  // namespace game::Orvo
