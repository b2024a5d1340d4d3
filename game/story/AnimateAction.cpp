/*
 * Plays a timed tween and passes each step to the subclass together with a curve sample. Execute
 * starts it, its completion calls Finish, and OnDestroy kills it.
 */
#include "game/story/AnimateAction.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"

namespace game::Cutscene {

void AnimateAction::Execute() {
    const auto& keys = _curve.keys();
    _firstKeyframe = keys.empty() ? engine::Keyframe{} : keys.front();
    _lastKeyframe = keys.empty() ? engine::Keyframe{} : keys.back();
    engine::Transform* target = _target.Get();
    // Without a target there is nothing to tween, so the step completes at once and does not hold
    // up the script.
    if (target == nullptr) {
        Finish();
        return;
    }
    engine::Ref<AnimateAction> self(this);
    engine::Tween& tween = engine::Tweens::Value(target->gameObject(), 0.0f, 1.0f,
                                                 _durationInSeconds, [self](float value) {
                                                     if (AnimateAction* a = self.Get()) {
                                                         a->OnUpdate(value);
                                                     }
                                                 });
    tween.SetEase(_ease).OnComplete([self] {
        if (AnimateAction* a = self.Get()) {
            a->Finish();
        }
    });
    _tween = tween.Handle();
}

void AnimateAction::OnUpdate(float value) {
    const engine::Tween* tween = _tween.Get();
    const double elapsed = tween != nullptr ? tween->elapsed() : _durationInSeconds;
    // A zero duration counts as finished, which avoids a division by zero.
    const float linear =
        _durationInSeconds > 0.0f ? static_cast<float>(elapsed / _durationInSeconds) : 1.0f;
    const float curveX = _firstKeyframe.time + (_lastKeyframe.time - _firstKeyframe.time) * linear;
    // On a curve from time 0 to 4, a quarter of the way gives curveX 1; mirrored, the curve is
    // read at 3, while the subclass still receives 1.
    const float t = _mirrorX ? _lastKeyframe.time - curveX : curveX;
    OnAnimationUpdate(curveX, _curve.Evaluate(t), value);
}

void AnimateAction::OnDestroy() {
    _tween.Kill();
}

}  // namespace game::Cutscene
