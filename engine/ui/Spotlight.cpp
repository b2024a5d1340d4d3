/*
 * Builds the mesh of an ellipse with an elliptical hole and answers which points it blocks.
 * Drawing and hit testing both start from the rectangle's half size and HoleRadii, so what is seen
 * and what takes taps follow the same cutout. PopulateMesh emits either a disc or two concentric
 * rings, while RaycastLocal defers to Covers except for a fully open hole that must still block.
 */
#include "engine/ui/Spotlight.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A ring between two ellipses around c, coloured from inner to outer.
void AddRing(UiMesh::Part& part, Vec2 c, Vec2 inner, Vec2 outer, Color ci, Color co, int n) {
    const int base = static_cast<int>(part.vertices.size());
    // Runs to n inclusive, so the first pair of points is repeated at the end and the last segment
    // needs no wrap-around index.
    for (int i = 0; i <= n; ++i) {
        const float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
        const Vec2 d{std::cos(t), std::sin(t)};
        part.vertices.push_back({{c.x + d.x * inner.x, c.y + d.y * inner.y}, ci, {0.5f, 0.5f}});
        part.vertices.push_back({{c.x + d.x * outer.x, c.y + d.y * outer.y}, co, {0.5f, 0.5f}});
    }
    for (int i = 0; i < n; ++i) {
        const int a = base + 2 * i;
        // Points alternate inner, outer, so a and a + 1 are this step's pair and a + 2 and a + 3
        // the next one's; two triangles fill the quad between them.
        part.indices.insert(part.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
}

Vec2 HalfSize(const RectTransform* rt) {
    if (rt == nullptr) {
        return {};
    }
    const Rect r = rt->rect();
    return {std::fabs(r.width) * 0.5f, std::fabs(r.height) * 0.5f};
}

// Where p lies against the ellipse of radii r around c: below 1 inside.
float EllipseDistance(Vec2 p, Vec2 c, Vec2 r) {
    if (r.x <= 0.0f || r.y <= 0.0f) {
        // An ellipse with no area contains nothing, and a value above 1 says so without dividing
        // by zero.
        return 2.0f;
    }
    const float dx = (p.x - c.x) / r.x;
    const float dy = (p.y - c.y) / r.y;
    return dx * dx + dy * dy;
}

}  // namespace

Vec2 Spotlight::HoleRadii() const {
    const Vec2 half = HalfSize(rectTransform());
    return {half.x * cutout_.x, half.y * cutout_.y};
}

bool Spotlight::Covers(Vec2 local) const {
    RectTransform* rt = rectTransform();
    if (rt == nullptr) {
        return false;
    }
    const Vec2 c = rt->rect().center();
    const Vec2 half = HalfSize(rt);
    if (EllipseDistance(local, c, half) > 1.0f) {
        return false;
    }
    const Vec2 hole = HoleRadii();
    if (hole.x <= 0.0f || hole.y <= 0.0f) {
        return true;
    }
    return EllipseDistance(local, c, hole) > 1.0f;
}

bool Spotlight::RaycastLocal(Vec2 local) const {
    if (blocksWhenClear && cutout_.x >= 1.0f && cutout_.y >= 1.0f) {
        RectTransform* rt = rectTransform();
        return rt != nullptr && EllipseDistance(local, rt->rect().center(), HalfSize(rt)) <= 1.0f;
    }
    return Covers(local);
}

void Spotlight::PopulateMesh(UiMesh& mesh) {
    RectTransform* rt = rectTransform();
    if (rt == nullptr) {
        return;
    }
    const Vec2 half = HalfSize(rt);
    // Both axes must be fully open to skip drawing; with only one at 1, some shape is left along
    // the other.
    if (half.x <= 0.0f || half.y <= 0.0f || (cutout_.x >= 1.0f && cutout_.y >= 1.0f)) {
        return;
    }
    const Color tint = EffectiveColor();
    const Color fill = fillColor * tint;
    const Color rim = outlineColor * tint;
    const Vec2 c = rt->rect().center();
    const int n = std::max(8, segments);
    UiMesh::Part& part = mesh.For(nullptr);
    const Vec2 hole = HoleRadii();
    // With a half size of 100, a hole of 50 and a rim of 18, the band ends at 68; the clamp keeps
    // a wide rim inside the shape.
    const Vec2 band{std::min(half.x, hole.x + outlineWidth),
                    std::min(half.y, hole.y + outlineWidth)};
    const Vec2 outer{std::min(half.x, band.x + drawReach), std::min(half.y, band.y + drawReach)};
    if (hole.x <= 0.0f && hole.y <= 0.0f) {
        // No hole: a plain disc.
        const int base = static_cast<int>(part.vertices.size());
        part.vertices.push_back({c, fill, {0.5f, 0.5f}});
        for (int i = 0; i <= n; ++i) {
            const float t = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
            part.vertices.push_back(
                {{c.x + std::cos(t) * outer.x, c.y + std::sin(t) * outer.y}, fill, {0.5f, 0.5f}});
        }
        for (int i = 1; i <= n; ++i) {
            part.indices.insert(part.indices.end(), {base, base + i, base + i + 1});
        }
        return;
    }
    AddRing(part, c, hole, band, rim, fill, n);
    // Starts on the band's outer edge, so the two rings meet without a gap.
    AddRing(part, c, band, outer, fill, fill, n);
}

}  // namespace engine
