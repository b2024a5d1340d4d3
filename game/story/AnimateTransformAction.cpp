/*
 * Execute fixes the straight path and its direction; each update then adds progress along it to a
 * sideways offset.
 */
#include "game/story/AnimateTransformAction.h"

#include <cmath>

namespace game::Cutscene {

void AnimateTransformAction::Execute() {
    if (engine::Transform* target = _target.Get()) {
        _start = target->position().xy();
    }
    const engine::Vec2 path = _end - _start;
    _distance = std::sqrt(path.x * path.x + path.y * path.y);
    const float angle = std::atan2(path.y, path.x);
    _rotationMatrix = engine::Affine2::Trs({0.0f, 0.0f}, angle * 57.29578f, {1.0f, 1.0f});
    AnimateAction::Execute();
}

void AnimateTransformAction::OnAnimationUpdate(float /*curveX*/, float curveY, float value) {
    engine::Transform* target = _target.Get();
    if (target == nullptr) {
        return;
    }
    const float v = engine::Clamp01(value);
    // The local y axis turned by the path's angle is the path's perpendicular. From (0, 0) to (10,
    // 0), a curve value of 0.2 at halfway gives the offset (0, 2) and the point (5, 2), or (5, -2)
    // mirrored.
    const engine::Vec2 offset = _rotationMatrix.ApplyVector({0.0f, _distance * curveY});
    const float sign = _mirrorY ? -1.0f : 1.0f;
    const engine::Vec2 p = _start + (_end - _start) * v + offset * sign;
    target->SetPosition({p.x, p.y, 0.0f});
}

}  // namespace game::Cutscene
