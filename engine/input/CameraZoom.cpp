/*
 * Eases the camera's orthographic size towards zoom_, which pinch, wheel and keys multiply rather
 * than add to, so a gesture has the same relative effect at any size. Update keeps the size it
 * last wrote in applied_; if the camera then shows another size, that becomes the target before
 * input is read. During a tween both simply track the camera.
 */
#include "engine/input/CameraZoom.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Gestures.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace engine {

Camera* CameraZoom::camera() const {
    return gameObject()->GetComponent<Camera>();
}

float CameraZoom::Limit(float z) const {
    if (!clamp) {
        return z;
    }
    // With crossed limits minZoom wins.
    return minZoom <= maxZoom ? Clamp(z, minZoom, maxZoom) : minZoom;
}

void CameraZoom::SetZoom(float zoom) {
    zoom_ = Limit(zoom);
    synced_ = true;
    if (Camera* cam = camera(); cam != nullptr && !Tweens::IsTweening(cam)) {
        // Marks the present size as known; otherwise Update would take the difference as an
        // outside change and overwrite the new target.
        applied_ = cam->orthographicSize();
    }
}

void CameraZoom::SetZoomImmediate(float zoom) {
    zoom_ = Limit(zoom);
    if (Camera* cam = camera()) {
        cam->SetOrthographicSize(zoom_);
    }
    applied_ = zoom_;
    synced_ = true;
}

Tween& CameraZoom::ZoomTo(float size, double duration) {
    Camera* cam = camera();
    Tweens::Kill(cam);
    return Tweens::Float(
        cam, [cam] { return cam->orthographicSize(); },
        [cam](float v) { cam->SetOrthographicSize(v); }, size, duration);
}

void CameraZoom::OnEnable() {
    Gestures::Get();
    // A target set earlier survives enabling; the camera's size is taken only when there is none.
    if (Camera* cam = camera(); cam != nullptr && !synced_) {
        zoom_ = cam->orthographicSize();
        applied_ = zoom_;
        synced_ = true;
    }
}

void CameraZoom::Update() {
    Camera* cam = camera();
    if (cam == nullptr) {
        return;
    }
    float size = cam->orthographicSize();
    if (Tweens::IsTweening(cam)) {
        zoom_ = size;
        applied_ = size;
        return;
    }
    if (!synced_ || size != applied_) {
        zoom_ = size;  // set from outside
        synced_ = true;
    }
    std::vector<Finger> fingers = Gestures::Get().ActiveFingers(true);
    if (fingers.size() >= 2) {
        zoom_ *= Gestures::PinchRatio(fingers);
    }
    if (Gestures::Get().enabled()) {
        float scroll = Input::mouseScrollDelta();
        if (scroll != 0.0f) {
            // Two steps at wheelStep 0.1 turn a size of 10 into 8.1; a negative scroll divides and
            // so enlarges.
            zoom_ *= std::pow(1.0f - wheelStep, scroll);
        }
        double dt = Time::unscaledDeltaTime();
        if (Input::GetKey(Key::Plus)) {
            zoom_ *= static_cast<float>(std::exp(-keySpeed * dt));
        }
        if (Input::GetKey(Key::Minus)) {
            zoom_ *= static_cast<float>(std::exp(keySpeed * dt));
        }
    }
    zoom_ = Limit(zoom_);
    float factor = dampening < 0.0f
                       ? 1.0f
                       : 1.0f - static_cast<float>(std::exp(-dampening * Time::deltaTime()));
    float next = size + (zoom_ - size) * factor;
    // Easing alone only creeps closer, so the last 0.0001 is closed in one step.
    if (std::fabs(next - zoom_) < 1e-4f) {
        next = zoom_;
    }
    next = Limit(next);
    applied_ = next;
    cam->SetOrthographicSize(next);
}

}  // namespace engine
