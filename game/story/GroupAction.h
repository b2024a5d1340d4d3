#pragma once

#include "game/story/Action.h"

namespace game::Cutscene {

// Runs all its children at once; completes when as many completions arrived
// as it had children.
class GroupAction : public Action {
public:
    // Destroy each finished child's action component (its object stays, inactive).
    bool _selfClear = true;
    // One entry per child still counted as running: a countdown.
    ActionList _group;

    void Execute() override;

    virtual void StartAction(Action* child);
    void StopAction(Action* child) override;
    virtual bool IsFinished();
    void StartAllActions();
};

}  // namespace game::Cutscene
