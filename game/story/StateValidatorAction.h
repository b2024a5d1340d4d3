#pragma once

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/story/GroupAction.h"
#include "game/story/StateObject.h"

#include <vector>

namespace game::Cutscene {

// Runs its children (usually repeatables that wait for a tap and change a
// state) until every state object is in its final state; completes at the
// first child completion or loop end after that. Its children keep running
// until it finishes.
class StateValidatorAction : public GroupAction {
public:
    std::vector<engine::Ref<StateObject>> _statesObjects;

    bool IsHintAvailable() override;
    void UseHint(HintController& controller) override;
    void Execute() override;
    void Finish() override;
    void StopAction(Action* child) override;
    bool IsFinished() override;

    void OnStateObjectChange();

private:
    std::vector<engine::Subscription> stateListeners_;
};

}  // namespace game::Cutscene
