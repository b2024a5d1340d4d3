#pragma once

#include "engine/core/Component.h"

namespace engine {

class Camera;
class Tween;

// Two-finger pinch zoom of the orthographic camera on its object; on the
// desktop the mouse wheel and the +/- keys pinch too. Smooths the camera's
// size towards `zoom`, kept within [minZoom, maxZoom]. While the camera's
// size is being tweened it follows the tween.
class CameraZoom : public Component {
public:
    float dampening = 10.0f;  // below 0: at once
    float minZoom = 1.0f;
    float maxZoom = 1000.0f;
    bool clamp = true;
    // Size change per wheel step, as a fraction.
    float wheelStep = 0.1f;
    // Size change per second with + or - held, as a rate.
    float keySpeed = 1.5f;

    // The size being approached (the pinch target).
    float zoom() const { return zoom_; }
    void SetZoom(float zoom);
    // Target and camera size at once.
    void SetZoomImmediate(float zoom);
    Tween& ZoomTo(float size, double duration);

protected:
    void OnEnable() override;
    void Update() override;

private:
    Camera* camera() const;
    float Limit(float z) const;

    float zoom_ = 0.0f;
    float applied_ = 0.0f;
    bool synced_ = false;
};

}  // namespace engine
