/*
 * Pans the camera's object by adding the finger's world movement to a target and easing the
 * position towards it. applied_ remembers the last position Update settled on, so a different one
 * at the next frame means a tween or other code moved the transform, and Sync makes it the new
 * target. That check has to come before the drag is added, or the pan would pull the camera back.
 */
#include "engine/input/CameraPan.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Gestures.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace engine {
namespace {
// Fraction of the way to close this frame; frame-rate independent.
float DampFactor(float dampening, double dt) {
    if (dampening < 0.0f) {
        return 1.0f;
    }
    // With dampening 10, one step of 0.1 s closes 1 - e^-1, about 63%, and two steps of 0.05 s
    // close the same in total.
    return 1.0f - static_cast<float>(std::exp(-static_cast<double>(dampening) * dt));
}

float ClampAxis(float v, float lo, float hi) {
    if (lo > hi) {
        return (lo + hi) * 0.5f;  // view larger than the bounds: hold the middle
    }
    return Clamp(v, lo, hi);
}
}  // namespace

Camera* CameraPan::camera() const {
    return gameObject()->GetComponent<Camera>();
}

Vec2 CameraPan::ClampPoint(Vec2 p) const {
    if (!bounds_) {
        return p;
    }
    return {ClampAxis(p.x, bounds_->x, bounds_->xMax()),
            ClampAxis(p.y, bounds_->y, bounds_->yMax())};
}

void CameraPan::Sync() {
    target_ = transform()->position().xy();
    applied_ = target_;
    synced_ = true;
}

void CameraPan::OnEnable() {
    Gestures::Get();  // hooked from now, so no touch is missed
    Sync();
}

void CameraPan::SetPosition(Vec2 position) {
    Vec3 p = transform()->position();
    transform()->SetPosition({position, p.z});
    Sync();
}

Tween& CameraPan::FlyTo(Vec2 position, double duration) {
    Tweens::Kill(transform());
    return Tweens::MoveXY(transform(), position, duration);
}

void CameraPan::Update() {
    Transform* t = transform();
    Vec3 pos = t->position();
    if (!synced_ || Tweens::IsTweening(t) || pos.xy() != applied_) {
        // Moved by a tween or by code: take that as the new resting point.
        Sync();
        if (Tweens::IsTweening(t)) {
            return;
        }
    }
    Camera* cam = camera();
    std::vector<Finger> fingers = Gestures::Get().ActiveFingers(true);
    if (cam != nullptr && fingers.size() == 1) {
        const Finger& f = fingers.front();
        Vec3 now = f.GetWorldPosition(depth, *cam);
        Vec3 last = f.GetLastWorldPosition(depth, *cam);
        // Last minus now: a finger moving 2 units right shifts the target 2 left at sensitivity 1.
        target_ += (last - now).xy() * sensitivity;
    }
    target_ = ClampPoint(target_);
    Vec2 cur = pos.xy();
    Vec2 next = Vec2::Lerp(cur, target_, DampFactor(dampening, Time::deltaTime()));
    // The current position may lie outside the bounds, so the eased step is clamped too and jumps
    // inside at once.
    next = ClampPoint(next);
    applied_ = next;
    if (next != cur) {
        t->SetPosition({next, pos.z});
    }
}

}  // namespace engine
