/*
 * Maps points between world, viewport and screen space for an orthographic view, and finds the
 * enabled cameras. Viewport space is the link: conversions between world and screen are chained
 * through it, one direction undoing the camera's rotation and the other applying it.
 * WorldToScreenMatrix expresses the x, y part of the same mapping as one affine transform, so a
 * change to the mapping must be made in both places. Results are worked out on each call from the
 * current transform, rect and screen size.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

Camera::~Camera() = default;

Rect Camera::pixelRect() const {
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

float Camera::aspect() const {
    Rect px = pixelRect();
    // The fallback avoids a division by zero and leaves halfWidth equal to halfHeight.
    return px.height > 0 ? px.width / px.height : 1.0f;
}

Rect Camera::worldRect() const {
    Vec3 c = transform()->position();
    float hw = halfWidth();
    float hh = halfHeight();
    return {c.x - hw, c.y - hh, hw * 2, hh * 2};
}

// Viewport space is the view's local space scaled to 0..1: the camera's
// rotation turns the view, its scale does not zoom it.
Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Transform* t = transform();
    Vec3 c = t->position();
    float rad = -t->rotation() * kDegToRad;
    float dx = world.x - c.x;
    float dy = world.y - c.y;
    float lx = dx * std::cos(rad) - dy * std::sin(rad);
    float ly = dx * std::sin(rad) + dy * std::cos(rad);
    float hw = halfWidth();
    float hh = halfHeight();
    // With orthographic size 5 and aspect 2, the half width is 10, so a point 5 units right of an
    // unrotated camera gives 0.5 + 5 / 20 = 0.75. A view without extent gives the middle.
    return {hw > 0 ? 0.5f + lx / (2 * hw) : 0.5f, hh > 0 ? 0.5f + ly / (2 * hh) : 0.5f,
            world.z - c.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    const Transform* t = transform();
    Vec3 c = t->position();
    float lx = (viewport.x - 0.5f) * 2 * halfWidth();
    float ly = (viewport.y - 0.5f) * 2 * halfHeight();
    // Positive here and negated in WorldToViewportPoint, which is what makes the two undo each
    // other.
    float rad = t->rotation() * kDegToRad;
    return {c.x + lx * std::cos(rad) - ly * std::sin(rad),
            c.y + lx * std::sin(rad) + ly * std::cos(rad), c.z + viewport.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
    Rect px = pixelRect();
    return {px.x + viewport.x * px.width, px.y + viewport.y * px.height, viewport.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
    Rect px = pixelRect();
    return {px.width > 0 ? (screen.x - px.x) / px.width : 0.0f,
            px.height > 0 ? (screen.y - px.y) / px.height : 0.0f, screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

float Camera::pixelsPerWorldUnit() const {
    // Height alone sets the scale: 1080 pixels at size 5 give 108. It holds for the width too, as
    // halfWidth follows the viewport's aspect.
    return orthographicSize_ > 0 ? pixelRect().height / (2 * orthographicSize_) : 0.0f;
}

Affine2 Camera::WorldToScreenMatrix() const {
    const Transform* t = transform();
    Vec3 c = t->position();
    Rect px = pixelRect();
    float k = pixelsPerWorldUnit();
    // screen = centre + k * R(-rot) * (world - camera)
    Affine2 toView =
        Affine2::Trs({0, 0}, -t->rotation(), {k, k}) * Affine2::Trs({-c.x, -c.y}, 0, {1, 1});
    // Applied right to left: the camera moves to the origin, the view is turned and scaled, then
    // shifted to the viewport's centre.
    return Affine2::Trs(px.center(), 0, {1, 1}) * toView;
}

Camera* Camera::main() {
    for (Camera* cam : GameObject::FindObjectsOfType<Camera>()) {
        if (cam->enabled() && cam->gameObject()->CompareTag("MainCamera")) {
            return cam;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cams;
    for (Camera* cam : GameObject::FindObjectsOfType<Camera>()) {
        if (cam->enabled()) {
            cams.push_back(cam);
        }
    }
    // Stable, so cameras of equal depth keep the order they were found in and do not swap places.
    std::stable_sort(cams.begin(), cams.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    return cams;
}

}  // namespace engine
