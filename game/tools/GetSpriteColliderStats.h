#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

// Shows a polygon collider's path and point counts on a label.
class GetSpriteColliderStats final : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;

    void UpdateColliderStats();
    // The label's text for the target; empty without a collider.
    std::string StatsText() const;

protected:
    void Start() override { UpdateColliderStats(); }
};

}  // namespace game
