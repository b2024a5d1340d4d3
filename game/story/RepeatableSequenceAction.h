#pragma once

#include "engine/core/Routine.h"
#include "game/story/Action.h"

#include <cstdint>

namespace game::Cutscene {

// Runs its children one after another in an endless loop. It never finishes
// by itself: at each loop end it signals its completion event (when
// _dispatchOnLoop) and goes on with its first child.
class RepeatableSequenceAction : public Action {
public:
    // Loop ends one frame may take before the next loop waits for a frame.
    static constexpr int MAX_LOOPS_PER_FRAME = 100;

    bool _dispatchOnLoop = true;
    int32_t _currentActionIndex = 0;
    ActionList _sequence;

    // The running child itself, not what runs below it.
    Action* GetCurrent() override;
    void Execute() override;
    // Ends the loop from outside; the running child is neither stopped nor broken.
    void Finish() override;

    void StartNextAction();
    void StartAction(Action* child);
    void StopAction(Action* child) override;

private:
    engine::Routine NextLoopAfterFrame();

    uint64_t runs_ = 0;
    uint64_t loopFrame_ = 0;
    int loopsThisFrame_ = 0;
};

}  // namespace game::Cutscene
