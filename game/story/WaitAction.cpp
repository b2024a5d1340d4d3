#include "game/story/WaitAction.h"

namespace game::Cutscene {

void WaitAction::Execute() {
    StopWaiting();
    _routine = StartRoutine(Wait());
}

engine::Routine WaitAction::Wait() {
    co_await engine::Wait(_durationInSeconds);
    // Over: Finish must not stop the routine it is called from.
    _routine = {};
    Finish();
}

void WaitAction::StopWaiting() {
    if (_routine) {
        StopRoutine(_routine);
        _routine = {};
    }
}

void WaitAction::Finish() {
    StopWaiting();
    RaiseCompleted();
}

void WaitAction::Break() {
    StopWaiting();
}

}  // namespace game::Cutscene
