/*
 * Holds the points and style of a line, which DrawWorld reads afresh on each call, so the setters
 * just store values and no geometry is cached. IsRenderVisible reports whether there is enough to
 * draw: two points, some alpha and a positive width multiplier.
 */
#pragma once

#include "engine/render/RendererComponent.h"

#include <vector>

namespace engine {

// A polyline of constant colour; width in world units (start to end, times
// widthMultiplier). Points are world positions, or local to the transform
// with useWorldSpace off.
class LineRenderer : public RendererComponent {
public:
    LineRenderer() = default;

    const std::vector<Vec3>& points() const { return points_; }
    void SetPoints(std::vector<Vec3> points) { points_ = std::move(points); }
    size_t positionCount() const { return points_.size(); }
    // Growing appends value-initialised points and shrinking drops the tail. Set the count before
    // calling SetPosition, which ignores an index at or past it.
    void SetPositionCount(size_t n) { points_.resize(n); }
    void SetPosition(size_t index, Vec3 p);

    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    void SetWidth(float start, float end) {
        startWidth_ = start;
        endWidth_ = end;
    }
    float widthMultiplier() const { return widthMultiplier_; }
    void SetWidthMultiplier(float m) { widthMultiplier_ = m; }
    Color color() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    bool useWorldSpace() const { return useWorldSpace_; }
    // Switching this reinterprets the stored points in the other space; their coordinates are not
    // converted.
    void SetUseWorldSpace(bool on) { useWorldSpace_ = on; }
    bool loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }

    bool IsRenderVisible() const override;
    void DrawWorld(const RenderView& view, DrawList& out) override;

private:
    std::vector<Vec3> points_;
    float startWidth_ = 1.0f;
    float endWidth_ = 1.0f;
    float widthMultiplier_ = 1.0f;
    Color color_ = Color::White();
    bool useWorldSpace_ = true;
    bool loop_ = false;
};

}  // namespace engine
