#pragma once

#include "engine/core/Math.h"

namespace engine {

class Camera;

// One touch as the gesture layer sees it. Screen pixels, origin bottom left.
struct Finger {
    int index = 0;  // the touch's finger id
    Vec2 screenPosition{};
    Vec2 lastScreenPosition{};  // last frame's position
    Vec2 startScreenPosition{};
    double startTime = 0.0;  // real time when it went down
    double age = 0.0;        // seconds held so far
    bool isOverUi = false;   // now
    bool startedOverUi = false;
    bool down = false;    // went down this frame
    bool up = false;      // lifted this frame
    bool tap = false;     // lifted without moving beyond the tap threshold
    bool swiped = false;  // has moved beyond the tap threshold at some point

    Vec2 screenDelta() const { return screenPosition - lastScreenPosition; }
    // World point under the finger for the camera, `depth` along its view.
    Vec3 GetWorldPosition(float depth, const Camera& camera) const;
    Vec3 GetLastWorldPosition(float depth, const Camera& camera) const;
};

}  // namespace engine
