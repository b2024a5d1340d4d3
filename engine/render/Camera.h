#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

enum class CameraClearFlags : uint8_t {
    SolidColor,  // fill the viewport with backgroundColor first
    Nothing,     // draw over what lower-depth cameras left
};

// Screen blur of what is drawn so far inside the camera's viewport (the
// backdrop behind windows). Drawing backends blur a snapshot; with updating
// off the last blurred picture is kept.
struct CameraBlur {
    bool enabled = false;
    int iterations = 10;
    int downsample = 2;
    bool updating = true;
};

// Orthographic camera looking down -z at its transform's x, y. The view is
// orthographicSize world units from centre to top edge; the width follows the
// aspect of its viewport.
//
// Coordinate spaces: world; viewport (0..1 inside this camera's rect, origin
// bottom left); screen (pixels of the whole screen, origin bottom left, y up,
// as Input reports touches). Vec3 z: world z in world space, distance along
// the view (world z minus camera z) in viewport and screen space.
class Camera : public Component {
public:
    Camera() = default;
    ~Camera() override;

    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    // Higher depth draws later (on top).
    float depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    // Bit n set: draws objects whose GameObject::layer() is n.
    uint32_t cullingMask() const { return cullingMask_; }
    void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
    bool Culls(int layer) const {
        return layer >= 0 && layer < 32 && (cullingMask_ & (1u << layer)) != 0;
    }
    static constexpr uint32_t LayerBit(int layer) { return 1u << layer; }

    // Normalized viewport rect on the screen (0..1, origin bottom left).
    Rect rect() const { return rect_; }
    void SetRect(Rect normalized) { rect_ = normalized; }
    // The viewport in screen pixels for the current screen size.
    Rect pixelRect() const;
    float aspect() const;
    // Half extents of the view in world units.
    float halfHeight() const { return orthographicSize_; }
    float halfWidth() const { return orthographicSize_ * aspect(); }
    // The visible world rectangle (ignores camera rotation).
    Rect worldRect() const;

    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(Color c) { backgroundColor_ = c; }

    // Effects over this camera's output.
    // Multiplies everything the camera drew (night darkness, sepia with greyscale).
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    // Draws every textured sprite from its texture's grey copy.
    bool greyscale() const { return greyscale_; }
    void SetGreyscale(bool on) { greyscale_ = on; }
    const CameraBlur& blur() const { return blur_; }
    CameraBlur& blur() { return blur_; }
    void SetBlurEnabled(bool on) { blur_.enabled = on; }

    // Conversions (see the class comment for the spaces).
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    Vec2 ScreenToWorldPoint(Vec2 screen) const { return ScreenToWorldPoint(Vec3(screen)).xy(); }
    Vec2 WorldToScreenPoint(Vec2 world) const { return WorldToScreenPoint(Vec3(world)).xy(); }
    bool ScreenPointInViewport(Vec2 screen) const { return pixelRect().Contains(screen); }
    // World (x, y) to screen pixels as one affine map, for lowering geometry.
    Affine2 WorldToScreenMatrix() const;
    // Screen pixels per world unit.
    float pixelsPerWorldUnit() const;

    // The first enabled camera tagged "MainCamera" in a loaded scene, or null.
    static Camera* main();
    // Enabled cameras of loaded scenes, lowest depth first (ties in tree order).
    static std::vector<Camera*> allCameras();

private:
    float orthographicSize_ = 5.0f;
    float depth_ = 0.0f;
    uint32_t cullingMask_ = 0xFFFFFFFFu;
    Rect rect_{0, 0, 1, 1};
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    Color backgroundColor_ = Color::FromRgba8(24, 28, 40);
    Color tint_ = Color::White();
    bool greyscale_ = false;
    CameraBlur blur_;
};

}  // namespace engine
