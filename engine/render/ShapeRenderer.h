#pragma once

#include "engine/render/RendererComponent.h"

namespace engine {

enum class ShapeKind : uint8_t { Rectangle, Ellipse };

// A filled rectangle or ellipse centred on its transform, with an optional
// outline and an elliptical hole (the tutorial's spotlight over a target).
class ShapeRenderer : public RendererComponent {
public:
    ShapeRenderer() = default;

    ShapeKind kind() const { return kind_; }
    void SetKind(ShapeKind kind) { kind_ = kind; }
    // World units (before the transform's scale).
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size) { size_ = size; }
    Color fillColor() const { return fill_; }
    void SetFillColor(Color c) { fill_ = c; }
    Color outlineColor() const { return outline_; }
    void SetOutlineColor(Color c) { outline_ = c; }
    // World units, drawn inside the edge; 0 draws none.
    float outlineWidth() const { return outlineWidth_; }
    void SetOutlineWidth(float w) { outlineWidth_ = w; }

    // Elliptical hole: diameters as a fraction of size per axis (0 = none),
    // centre offset as a fraction of size from the shape's centre.
    Vec2 cutout() const { return cutout_; }
    void SetCutout(Vec2 fractionOfSize) { cutout_ = fractionOfSize; }
    Vec2 cutoutCenter() const { return cutoutCenter_; }
    void SetCutoutCenter(Vec2 fractionOfSize) { cutoutCenter_ = fractionOfSize; }
    bool hasCutout() const { return cutout_.x > 0 && cutout_.y > 0; }

    // Whether taps on the shape count as hits (the spotlight blocks taps
    // except through its hole).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

    // Inside the shape and outside its hole.
    bool Contains(Vec2 worldPoint) const;

    bool IsRenderVisible() const override;
    void DrawWorld(const RenderView& view, DrawList& out) override;

private:
    ShapeKind kind_ = ShapeKind::Rectangle;
    Vec2 size_{1, 1};
    Color fill_ = Color::White();
    Color outline_ = Color::Clear();
    float outlineWidth_ = 0.0f;
    Vec2 cutout_{0, 0};
    Vec2 cutoutCenter_{0, 0};
    bool raycastTarget_ = true;
};

}  // namespace engine
