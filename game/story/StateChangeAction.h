#pragma once

#include "engine/core/Object.h"
#include "game/story/Action.h"
#include "game/story/StateObject.h"

namespace game::Cutscene {

// Moves a state object on by one state and completes at once.
class StateChangeAction : public Action {
public:
    engine::Ref<StateObject> _target;

    void Execute() override;
};

}  // namespace game::Cutscene
