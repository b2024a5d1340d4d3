#pragma once

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/story/Action.h"

namespace game::Cutscene {

// Turns its target about z, to an angle or by an angle, from the angle it has
// (read as 0 to 360); completes at the turn's end. The turn is a plain
// interpolation: from 350 to 10 it goes back through 340 degrees.
class AnimateRotationAction : public Action {
public:
    engine::Ref<engine::Transform> _target;
    float _rotation = 0.0f;
    bool _rotateBy = false;
    float _durationInSeconds = 0.5f;
    engine::EaseType _ease = engine::EaseType::Linear;

    void Execute() override;

protected:
    void OnDestroy() override;

private:
    engine::TweenHandle tween_;
};

}  // namespace game::Cutscene
