#pragma once

#include "engine/core/Component.h"

namespace game {

// Grows its box collider over the whole screen (a tap catcher).
class ResizeBoxCollider final : public engine::Component {
protected:
    void Start() override;
};

}  // namespace game
