#include "game/story/TapScreenAction.h"

#include "engine/input/Finger.h"
#include "engine/input/Gestures.h"

namespace game::Cutscene {

void TapScreenAction::Execute() {
    // A run again listens from its own start, never twice.
    StopTaps();
    StartRoutine(ListenFromFrameEnd());
}

engine::Routine TapScreenAction::ListenFromFrameEnd() {
    // Ends with the object: one deactivated in its start frame never listens.
    co_await engine::EndOfFrame();
    tap_ = engine::Gestures::Get().fingerTap.Subscribe(
        [this](const engine::Finger& finger) { OnFingerTap(finger); });
}

void TapScreenAction::OnFingerTap(const engine::Finger& /*finger*/) {
    Finish();
}

void TapScreenAction::Finish() {
    StopAllRoutines();
    StopTaps();
    Action::Finish();
}

void TapScreenAction::Break() {
    StopAllRoutines();
    StopTaps();
}

void TapScreenAction::OnDestroy() {
    StopAllRoutines();
    StopTaps();
}

}  // namespace game::Cutscene
