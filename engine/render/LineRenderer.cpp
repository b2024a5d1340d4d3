/*
 * Builds a flat ribbon of triangles along a polyline. DrawWorld maps the points to the screen,
 * drops repeats, pushes two vertices per kept point out to either side, joins neighbouring pairs
 * with two triangles and adds the result as a single untextured command.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

void LineRenderer::SetPosition(size_t index, Vec3 p) {
    if (index < points_.size()) {
        points_[index] = p;
    }
}

bool LineRenderer::IsRenderVisible() const {
    return points_.size() >= 2 && color_.a > 0 && widthMultiplier_ > 0;
}

void LineRenderer::DrawWorld(const RenderView& view, DrawList& out) {
    Affine2 m = view.worldToScreen;
    if (!useWorldSpace_) {
        m = m * transform()->LocalToWorld();
    }
    // Screen points with their width; repeated points carry no direction.
    struct P {
        Vec2 pos;
        float half;
    };
    std::vector<P> pts;
    size_t n = points_.size();
    for (size_t i = 0; i < n; ++i) {
        // Width follows the point's index, not the distance along the line: of three points the
        // middle one gets t = 0.5 wherever it lies.
        float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        float w = Lerp(startWidth_, endWidth_, t) * widthMultiplier_ * view.pixelsPerUnit;
        Vec2 s = m.Apply(points_[i].xy());
        if (!pts.empty() && Vec2::Distance(pts.back().pos, s) < 1e-4f) {
            continue;
        }
        pts.push_back({s, w * 0.5f});
    }
    bool closed = loop_ && pts.size() > 2;
    if (pts.size() < 2) {
        return;
    }
    auto normalOf = [](Vec2 a, Vec2 b) {
        Vec2 d = b - a;
        float len = d.Length();
        return len > 0 ? Vec2{-d.y / len, d.x / len} : Vec2{0, 1};
    };
    DrawCommand cmd;
    size_t count = pts.size();
    for (size_t i = 0; i < count; ++i) {
        bool hasPrev = i > 0 || closed;
        bool hasNext = i + 1 < count || closed;
        Vec2 prev = pts[(i + count - 1) % count].pos;
        Vec2 next = pts[(i + 1) % count].pos;
        // An open line's end has one neighbour, so that segment's normal serves for both sides and
        // the wrapped index goes unused.
        Vec2 nPrev = hasPrev ? normalOf(prev, pts[i].pos) : normalOf(pts[i].pos, next);
        Vec2 nNext = hasNext ? normalOf(pts[i].pos, next) : nPrev;
        Vec2 nrm = nPrev + nNext;
        float len = nrm.Length();
        // A full reversal makes the two normals cancel, leaving no direction to normalise.
        nrm = len > 1e-5f ? nrm / len : nPrev;
        // Miter, capped so sharp turns do not spike.
        float scale = 1.0f / std::max(nrm.Dot(nPrev), 0.35f);
        // At a right-angle turn the dot is 0.707 and the offset 1.41 half widths; the cap stops it
        // at about 2.86.
        Vec2 off = nrm * (pts[i].half * scale);
        cmd.vertices.push_back({pts[i].pos + off, color_, {0, 1}});
        cmd.vertices.push_back({pts[i].pos - off, color_, {0, 0}});
    }
    // A closed line has one more segment, whose second pair wraps back to point 0.
    size_t segments = closed ? count : count - 1;
    for (size_t i = 0; i < segments; ++i) {
        int a = static_cast<int>(2 * i);
        int b = static_cast<int>(2 * ((i + 1) % count));
        for (int k : {a, a + 1, b + 1, a, b + 1, b}) {
            cmd.indices.push_back(k);
        }
    }
    out.Add(std::move(cmd));
}

}  // namespace engine
