#pragma once

#include "engine/render/RendererComponent.h"

namespace engine {

// Darkness over the whole view of a camera except a soft round hole at the
// transform's position (the flashlight).
class DarkOverlay : public RendererComponent {
public:
    DarkOverlay() = default;

    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    // World units.
    float radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r; }
    // Fraction of the radius over which the darkness fades in (0 = hard edge).
    float softness() const { return softness_; }
    void SetSoftness(float s) { softness_ = s; }

    // 0 inside the hole up to the darkness' alpha outside it.
    float DarknessAt(Vec2 worldPoint) const;

    bool IsRenderVisible() const override;
    void DrawWorld(const RenderView& view, DrawList& out) override;

private:
    Color color_{0, 0, 0, 0.92f};
    float radius_ = 150.0f;
    float softness_ = 0.35f;
};

}  // namespace engine
