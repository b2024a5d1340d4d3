#pragma once

#include "engine/core/Component.h"

#include <memory>

namespace game {

class Material;

// The material of the sprite renderer on the same object.
class SpriteMaterial final : public engine::Component {
public:
    std::shared_ptr<Material> material;

    // The material of an object's sprite, or null.
    static Material* Of(const engine::GameObject* object);
    // Gives the object its material, adding the holder when needed.
    static void Set(engine::GameObject* object, std::shared_ptr<Material> material);
};

}  // namespace game
