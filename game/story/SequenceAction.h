#pragma once

#include "game/story/Action.h"

namespace game::Cutscene {

// Runs its children one after another; completes after the last one.
class SequenceAction : public Action {
public:
    // Destroy each finished child's object.
    bool _selfClear = true;
    // Children not yet finished; entry 0 is the running one.
    ActionList _sequence;

    Action* GetCurrent() override;
    // Breaks the deepest running action only, then forgets the rest.
    void Break() override;
    void Execute() override;

    virtual void StartNextAction();
    virtual void StartAction(Action* child);
    void StopAction(Action* child) override;
};

}  // namespace game::Cutscene
