/*
 * Subscribes before it plays, so an end reported during Play still reaches Finish, which
 * unsubscribes and then completes.
 */
#include "game/story/AnimatorAction.h"

namespace game::Cutscene {

void AnimatorAction::Execute() {
    AnimatorController* controller = _animatorController.Get();
    if (controller == nullptr) {
        return;
    }
    complete_ = controller->OnAnimatorComplete.Subscribe([this] { Finish(); });
    controller->Play();
}

void AnimatorAction::Finish() {
    complete_.Reset();
    RaiseCompleted();
}

}  // namespace game::Cutscene
