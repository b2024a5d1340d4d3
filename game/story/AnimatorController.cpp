/*
 * Switches the animator on for Play and off at the clip's end event, then tells the subscribers.
 */
#include "game/story/AnimatorController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace game::Cutscene {

void AnimatorController::Awake() {
    _animator = gameObject()->GetComponent<engine::Animator>();
    engine::Animator* animator = _animator.Get();
    if (animator == nullptr) {
        return;
    }
    animator->AddEventListener(FINISH_EVENT, this,
                               [this](const engine::AnimationEvent&) { Finish(); });
    // Nothing plays before it is asked (unless it was asked before this object woke).
    if (!playRequested_) {
        animator->SetEnabled(false);
    }
}

void AnimatorController::Play() {
    // Set even when _animator is still empty, so that a later Awake leaves the animator enabled.
    playRequested_ = true;
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetEnabled(true);
        animator->Restart();
    }
}

void AnimatorController::Finish() {
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetEnabled(false);
    }
    // Sent after the animator is disabled, so a listener that calls Play again is not switched off
    // afterwards.
    OnAnimatorComplete.Dispatch();
}

}  // namespace game::Cutscene
