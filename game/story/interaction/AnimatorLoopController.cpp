/*
 * Alternates an animator between playing and resting through a pair of timed callbacks: Play
 * schedules OnAnimationComplete, which schedules Play again. Start captures the clip's length and
 * state first because both later steps reuse them, and without an animator it schedules nothing.
 */
#include "game/story/interaction/AnimatorLoopController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace game::Cutscene {

void AnimatorLoopController::Start() {
    _animator = gameObject()->GetComponent<engine::Animator>();
    engine::Animator* animator = _animator.Get();
    if (animator == nullptr) {
        return;
    }
    _animationTime = animator->currentStateLength();
    _animationHash = animator->currentState();
    animator->SetEnabled(false);
    Play();
}

void AnimatorLoopController::Play() {
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetEnabled(true);
    }
    const int repeats = engine::Random::Global().Range(_minRepeats, _maxRepeats);
    // A 2 second clip with 3 repeats drawn keeps the animator on for 6 seconds.
    pending_ =
        Invoke(static_cast<double>(_animationTime) * repeats, [this] { OnAnimationComplete(); });
}

void AnimatorLoopController::OnAnimationComplete() {
    if (engine::Animator* animator = _animator.Get()) {
        // Back to the state's start before switching off, so the next Play begins there.
        animator->Play(_animationHash, 0.0f);
        animator->SetEnabled(false);
    }
    const float delay = engine::Random::Global().Range(_minDelay, _maxDelay);
    pending_ = Invoke(delay, [this] { Play(); });
}

void AnimatorLoopController::OnDestroy() {
    CancelInvoke(pending_);
}

}  // namespace game::Cutscene
