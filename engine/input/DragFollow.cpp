/*
 * Shifts the object by the world movement of the finger that its Selectable reports as selecting,
 * frame by frame. A missing camera, finger or selection leaves it where it is.
 */
#include "engine/input/DragFollow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Gestures.h"
#include "engine/input/Selectable.h"
#include "engine/render/Camera.h"

namespace engine {

Camera* DragFollow::camera() const {
    if (Camera* c = camera_.Get()) {
        return c;
    }
    return Camera::main();
}

void DragFollow::Awake() {
    Gestures::Get();
}

void DragFollow::Update() {
    auto* sel = gameObject()->GetComponent<Selectable>();
    Camera* cam = camera();
    if (sel == nullptr || cam == nullptr || !sel->isSelected() || sel->selectingFinger() < 0) {
        return;
    }
    const Finger* f = Gestures::Get().FindFinger(sel->selectingFinger());
    if (f == nullptr) {
        return;
    }
    // Adding the difference, not moving to the finger's point itself, keeps the object's origin
    // from jumping to the finger.
    Vec2 delta =
        cam->ScreenToWorldPoint(f->screenPosition) - cam->ScreenToWorldPoint(f->lastScreenPosition);
    if (delta.x == 0.0f && delta.y == 0.0f) {
        return;
    }
    Vec3 p = transform()->position();
    transform()->SetPosition({p.x + delta.x, p.y + delta.y, p.z});
}

}  // namespace engine
