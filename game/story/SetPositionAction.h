#pragma once

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/story/Action.h"

namespace game::Cutscene {

// Moves its target to another object's world position and completes at once.
class SetPositionAction : public Action {
public:
    engine::Ref<engine::Transform> _target;
    engine::Ref<engine::Transform> _location;

    void Execute() override;
};

}  // namespace game::Cutscene
