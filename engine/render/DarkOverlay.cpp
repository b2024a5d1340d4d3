/*
 * Covers a camera's view with darkness around a soft round hole, drawn as one mesh with a colour
 * per vertex. DrawWorld builds three concentric rings in screen pixels and joins neighbouring
 * rings with triangles, so blending between the inner two makes the fade. DarknessAt works out the
 * same fade for a point in world units; the two must change together to keep agreeing.
 */
#include "engine/render/DarkOverlay.h"

#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kSegments = 64;
}

float DarkOverlay::DarknessAt(Vec2 worldPoint) const {
    float d = Vec2::Distance(worldPoint, transform()->position().xy());
    float inner = radius_ * (1 - Clamp01(softness_));
    if (d <= inner) {
        return 0;
    }
    if (d >= radius_) {
        return color_.a;
    }
    // Radius 150 with softness 0.35 starts the fade at 97.5, so a point at 123.75 gets half the
    // alpha. A hard edge never gets here, since inner then equals the radius and the divisor would
    // be zero.
    return color_.a * (d - inner) / (radius_ - inner);
}

bool DarkOverlay::IsRenderVisible() const {
    return color_.a > 0;
}

void DarkOverlay::DrawWorld(const RenderView& view, DrawList& out) {
    Vec2 centre = view.worldToScreen.Apply(transform()->position().xy());
    float r = std::max(radius_ * view.pixelsPerUnit, 0.0f);
    float inner = r * (1 - Clamp01(softness_));
    // Far enough that the outer polygon covers the whole viewport.
    const Rect& vp = view.viewport;
    float far = 0;
    for (Vec2 corner : {Vec2{vp.x, vp.y}, Vec2{vp.xMax(), vp.y}, Vec2{vp.xMax(), vp.yMax()},
                        Vec2{vp.x, vp.yMax()}}) {
        far = std::max(far, Vec2::Distance(corner, centre));
    }
    // A polygon's edges run closer to the centre than its corners, by the cosine of half a
    // segment's angle; dividing by it keeps the viewport corners inside.
    far = std::max(far, r) / std::cos(kPi / kSegments) + 2;

    Color dark = color_;
    Color clear{color_.r, color_.g, color_.b, 0};
    DrawCommand cmd;
    // Three loops: hole edge (clear), end of the fade (dark), far ring (dark).
    float radii[3] = {inner, r, far};
    Color colors[3] = {clear, dark, dark};
    for (int ring = 0; ring < 3; ++ring) {
        for (int i = 0; i < kSegments; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / kSegments;
            cmd.vertices.push_back(
                {centre + Vec2{std::cos(a), std::sin(a)} * radii[ring], colors[ring], {0, 0}});
        }
    }
    for (int ring = 0; ring < 2; ++ring) {
        for (int i = 0; i < kSegments; ++i) {
            int a = ring * kSegments + i;
            // The modulo joins the last segment to the first: i = 63 leads back to 0.
            int b = ring * kSegments + (i + 1) % kSegments;
            for (int k : {a, a + kSegments, b + kSegments, a, b + kSegments, b}) {
                cmd.indices.push_back(k);
            }
        }
    }
    out.Add(std::move(cmd));
}

}  // namespace engine
