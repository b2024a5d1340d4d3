#include "game/story/AnimateAlphaAction.h"

#include "engine/anim/Tweens.h"

namespace game::Cutscene {

void AnimateAlphaAction::Execute() {
    SetAlpha(_from);
    engine::GameObject* target = _target.Get();
    if (target == nullptr) {
        Finish();
        return;
    }
    // The tween lives on the target; it must not call into this action once it is gone.
    engine::Ref<AnimateAlphaAction> self(this);
    engine::Tween& tween =
        engine::Tweens::Value(target, _from, _to, _durationInSeconds, [self](float value) {
            if (AnimateAlphaAction* a = self.Get()) {
                a->SetAlpha(value);
            }
        });
    tween.SetEase(_ease).OnComplete([self] {
        if (AnimateAlphaAction* a = self.Get()) {
            a->Finish();
        }
    });
    tween_ = tween.Handle();
}

void AnimateAlphaAction::Break() {
    if (engine::GameObject* target = _target.Get()) {
        engine::Tweens::Kill(target);
    }
}

void AnimateAlphaAction::OnDestroy() {
    tween_.Kill();
}

}  // namespace game::Cutscene
