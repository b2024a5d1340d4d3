#pragma once

#include "engine/ui/Graphic.h"

namespace engine {

// A dimming ellipse that fills its rectangle, with an elliptical hole at its
// centre. The hole's radii are `cutout` times the shape's half size per axis:
// (0, 0) is no hole, (1, 1) a hole as large as the shape, which then draws
// nothing. A band just outside the hole shades from the outline colour to the
// fill colour, so the hole has a soft rim. Taps inside the hole (and outside
// the shape) reach what lies below; others hit the shape.
class Spotlight : public Graphic {
public:
    Color fillColor{0.0f, 0.0f, 0.0f, 0.5f};
    Color outlineColor{0.0f, 0.0f, 0.0f, 0.25f};
    // Width of the rim in local units.
    float outlineWidth = 18.0f;
    // Points around each ellipse.
    int segments = 128;
    // How far past the rim the drawing reaches (local units). A spotlight is
    // made far larger than the screen so that its hole fractions frame small
    // targets; what lies beyond this never shows, and drawing it would hand
    // the backends coordinates they cannot hold.
    float drawReach = 3200.0f;
    // A full cut-out draws nothing; with this set it still takes the taps
    // inside the shape, so a screen that waits for its hole to open stays
    // closed to what lies below.
    bool blocksWhenClear = false;

    Vec2 cutout() const { return cutout_; }
    void SetCutout(Vec2 c) { cutout_ = {Clamp01(c.x), Clamp01(c.y)}; }
    void SetCutoutX(float x) { cutout_.x = Clamp01(x); }
    void SetCutoutY(float y) { cutout_.y = Clamp01(y); }
    void SetFillAlpha(float a) { fillColor.a = a; }
    void SetOutlineAlpha(float a) { outlineColor.a = a; }

    // The hole's radii in local units.
    Vec2 HoleRadii() const;
    // Inside the shape and outside the hole.
    bool Covers(Vec2 local) const;

    void PopulateMesh(UiMesh& mesh) override;
    bool RaycastLocal(Vec2 local) const override;

private:
    Vec2 cutout_{0.0f, 0.0f};
};

}  // namespace engine
