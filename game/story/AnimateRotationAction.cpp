/*
 * A tween on the target's object sets the angle and then calls Finish; a missing target finishes
 * at once, so the sequence is not left waiting.
 */
#include "game/story/AnimateRotationAction.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"

#include <cmath>

namespace game::Cutscene {

void AnimateRotationAction::Execute() {
    engine::Transform* target = _target.Get();
    if (target == nullptr) {
        Finish();
        return;
    }
    // fmod keeps the sign of a negative angle: -30 stays -30 here and becomes 330 below.
    float from = std::fmod(target->rotation(), 360.0f);
    if (from < 0.0f) {
        from += 360.0f;
    }
    // From 330 with _rotation 90, turning by an angle ends at 420 and turning to an angle ends at
    // 90.
    const float to = _rotateBy ? from + _rotation : _rotation;
    engine::Ref<AnimateRotationAction> self(this);
    engine::Ref<engine::Transform> turned(target);
    engine::Tween& tween = engine::Tweens::Value(target->gameObject(), from, to, _durationInSeconds,
                                                 [turned](float angle) {
                                                     if (engine::Transform* t = turned.Get()) {
                                                         t->SetRotation(angle);
                                                     }
                                                 });
    tween.SetEase(_ease).OnComplete([self] {
        if (AnimateRotationAction* a = self.Get()) {
            a->Finish();
        }
    });
    tween_ = tween.Handle();
}

void AnimateRotationAction::OnDestroy() {
    tween_.Kill();
}

}  // namespace game::Cutscene
