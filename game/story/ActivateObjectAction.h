#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/story/Action.h"

namespace game::Cutscene {

// Activates its target object and completes at once.
class ActivateObjectAction : public Action {
public:
    engine::Ref<engine::GameObject> _target;

    void Execute() override;
};

}  // namespace game::Cutscene
