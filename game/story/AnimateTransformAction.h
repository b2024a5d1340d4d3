#pragma once

#include "engine/core/Math.h"
#include "game/story/AnimateAction.h"

namespace game::Cutscene {

// A move from the target's position to _end that bends sideways by the curve:
// the curve's value times the straight distance, perpendicular to the path
// (to the other side with _mirrorY).
class AnimateTransformAction : public AnimateAction {
public:
    engine::Vec2 _start;
    engine::Vec2 _end;
    float _distance = 0.0f;
    // The path's direction as a rotation about z.
    engine::Affine2 _rotationMatrix;

    void Execute() override;
    void OnAnimationUpdate(float curveX, float curveY, float value) override;
};

}  // namespace game::Cutscene
