/*
 * Execute records the target's scale and each update multiplies that record, so updates never
 * compound.
 */
#include "game/story/AnimateScaleAction.h"

namespace game::Cutscene {

void AnimateScaleAction::Execute() {
    if (engine::Transform* target = _target.Get()) {
        _startScale = target->localScale().xy();
    }
    AnimateAction::Execute();
}

void AnimateScaleAction::OnAnimationUpdate(float /*curveX*/, float curveY, float /*value*/) {
    if (engine::Transform* target = _target.Get()) {
        // Start scale (2, 4) at curve value 0.5 gives (1, 2).
        target->SetLocalScale({_startScale.x * curveY, _startScale.y * curveY, 0.0f});
    }
}

}  // namespace game::Cutscene
