#pragma once

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "game/story/SetAlphaAction.h"

namespace game::Cutscene {

// Fades its target from one opacity to another; completes at the fade's end.
class AnimateAlphaAction : public SetAlphaAction {
public:
    float _from = 0.0f;
    float _durationInSeconds = 0.5f;
    engine::EaseType _ease = engine::EaseType::Linear;

    void Execute() override;
    // Cancels every tween of the target; no completion.
    void Break() override;

protected:
    void OnDestroy() override;

private:
    engine::TweenHandle tween_;
};

}  // namespace game::Cutscene
