#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/story/AnimateTransformAction.h"

namespace game::Cutscene {

// The bent move to another object's position.
class AnimatePositionAction : public AnimateTransformAction {
public:
    engine::Ref<engine::Transform> _destination;

    void Execute() override;
};

}  // namespace game::Cutscene
