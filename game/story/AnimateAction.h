#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/story/Action.h"

namespace game::Cutscene {

// A tween of progress 0 to 1 over a duration that drives its subclass together
// with a curve: the eased value is the progress, and the curve is read at the
// linear time, so an ease changes the speed but not the curve's shape.
class AnimateAction : public Action {
public:
    float _durationInSeconds = 0.5f;
    // Flat at zero unless the template gives one.
    engine::AnimationCurve _curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.0f);
    engine::EaseType _ease = engine::EaseType::Linear;
    bool _mirrorX = false;
    bool _mirrorY = false;
    engine::Ref<engine::Transform> _target;
    engine::Keyframe _firstKeyframe;
    engine::Keyframe _lastKeyframe;
    engine::TweenHandle _tween;

    void Execute() override;

    // curveX: the linear time on the curve's own time axis; curveY: the curve
    // there (mirrored in time with _mirrorX); value: the eased progress.
    virtual void OnAnimationUpdate(float curveX, float curveY, float value) = 0;
    void OnUpdate(float value);

protected:
    void OnDestroy() override;
};

}  // namespace game::Cutscene
