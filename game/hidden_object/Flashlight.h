#pragma once

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace game {

class HoItem;

// The light of a dark picture: it follows one finger and can fly to an item.
class Flashlight final : public engine::Component {
public:
    static constexpr float LIGHT_Z_POSITION = -250.0f;

    engine::Transform* lightTransform = nullptr;

    void MoveToItem(HoItem* item);

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace game
