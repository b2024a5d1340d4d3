#pragma once

#include "engine/core/Math.h"
#include "game/story/AnimateAction.h"

namespace game::Cutscene {

// Scales its target by the curve: the start scale times the curve's value (the
// default flat curve shrinks it to nothing).
class AnimateScaleAction : public AnimateAction {
public:
    engine::Vec2 _startScale{1.0f, 1.0f};

    void Execute() override;
    void OnAnimationUpdate(float curveX, float curveY, float value) override;
};

}  // namespace game::Cutscene
