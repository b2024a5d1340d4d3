#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <optional>

namespace engine {

class Camera;
class Tween;

// One-finger drag pan of the camera on its object. Smooths towards its target
// and keeps both inside the bounds every frame. While the camera's transform
// is being tweened (a fly-to) it follows the tween instead of the finger.
class CameraPan : public Component {
public:
    // Higher follows faster; below 0 moves at once.
    float dampening = 10.0f;
    float sensitivity = 1.0f;
    // Along the view, for the finger's world point.
    float depth = -10.0f;

    // x within [x, xMax], y within [y, yMax]. No clamp when unset.
    void SetBounds(std::optional<Rect> bounds) { bounds_ = bounds; }
    // Bounds of +-offset around the origin.
    void SetClampOffset(Vec2 offset) {
        bounds_ = Rect{-offset.x, -offset.y, offset.x * 2, offset.y * 2};
    }
    const std::optional<Rect>& bounds() const { return bounds_; }

    Vec2 target() const { return target_; }
    // Jumps target and camera (a move from code).
    void SetPosition(Vec2 position);
    // Tweens the camera there; the pan holds off until it ends.
    Tween& FlyTo(Vec2 position, double duration);

    Vec2 ClampPoint(Vec2 p) const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    Camera* camera() const;
    void Sync();

    std::optional<Rect> bounds_;
    Vec2 target_{};
    Vec2 applied_{};
    bool synced_ = false;
};

}  // namespace engine
