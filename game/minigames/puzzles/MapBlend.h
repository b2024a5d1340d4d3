#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {
class Material;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game::Orvo {

// Warm light spots over a sprite, placed at random when it wakes: each light
// object moves to its spot and the sprite's material gets the spots.
class MapBlend : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> _lights;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;

    // The stream the spots are drawn from: the current location's.
    static std::string StreamId();

protected:
    void Awake() override;
};

}  // namespace game::Orvo
