/*
 * Turns a rectangle or ellipse into a single indexed triangle command, and tests whether a world
 * point hits it. Drawing works in local space around the origin and maps each point to the screen
 * as it is stored, so the outline width and the hole follow the transform too. Hit testing goes
 * the other way: it brings the world point into local space and solves the shape's equations, not
 * the drawn segments. The fill is added before the outline, so the outline's triangles come later
 * in the command.
 */
#include "engine/render/ShapeRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kSegments = 64;

// Set toScreen before the first Vertex call, since points are transformed as they are stored.
struct Geometry {
    Affine2 toScreen;
    DrawCommand cmd;

    int Vertex(Vec2 local, Color c) {
        cmd.vertices.push_back({toScreen.Apply(local), c, {0, 0}});
        return static_cast<int>(cmd.vertices.size()) - 1;
    }
    void Tri(int a, int b, int c) {
        cmd.indices.push_back(a);
        cmd.indices.push_back(b);
        cmd.indices.push_back(c);
    }
    // Band between two closed loops of the same length.
    void Band(const std::vector<Vec2>& inner, const std::vector<Vec2>& outer, Color c) {
        // Points are stored in pairs, inner i at base + 2i and outer i just after it. With four
        // points and base 0, i = 3 gives a = 6 and b = 0, so the last quad closes the loop. Taking
        // base from the current count lets a band follow vertices already stored.
        size_t n = inner.size();
        int base = static_cast<int>(cmd.vertices.size());
        for (size_t i = 0; i < n; ++i) {
            Vertex(inner[i], c);
            Vertex(outer[i], c);
        }
        for (size_t i = 0; i < n; ++i) {
            int a = base + static_cast<int>(2 * i);
            int b = base + static_cast<int>(2 * ((i + 1) % n));
            Tri(a, a + 1, b + 1);
            Tri(a, b + 1, b);
        }
    }
};

// Distance along unit direction d from p (inside) to the rectangle's edge.
float RayToRect(Vec2 p, Vec2 d, Vec2 half) {
    // Only edges the ray heads toward count, and the nearest wins. From the centre along (0.6,
    // 0.8) with half (3, 2), the candidates are 5 and 2.5, giving 2.5. Near-zero components are
    // skipped to avoid dividing by them.
    float t = 1e30f;
    if (d.x > 1e-7f)
        t = std::min(t, (half.x - p.x) / d.x);
    if (d.x < -1e-7f)
        t = std::min(t, (-half.x - p.x) / d.x);
    if (d.y > 1e-7f)
        t = std::min(t, (half.y - p.y) / d.y);
    if (d.y < -1e-7f)
        t = std::min(t, (-half.y - p.y) / d.y);
    return std::max(t, 0.0f);
}

// Distance along d from p (inside) to the ellipse x²/a² + y²/b² = 1.
float RayToEllipse(Vec2 p, Vec2 d, Vec2 r) {
    // Putting p + t*d into the ellipse equation gives At² + Bt + C = 0. Inside, C is negative, so
    // the larger root is the one ahead. For p (1, 0), d (1, 0), r (2, 1): A = 0.25, B = 0.5, C =
    // -0.75, so t = 1.
    float A = (d.x * d.x) / (r.x * r.x) + (d.y * d.y) / (r.y * r.y);
    float B = 2 * ((p.x * d.x) / (r.x * r.x) + (p.y * d.y) / (r.y * r.y));
    float C = (p.x * p.x) / (r.x * r.x) + (p.y * p.y) / (r.y * r.y) - 1;
    float disc = std::max(B * B - 4 * A * C, 0.0f);
    return std::max((-B + std::sqrt(disc)) / (2 * A), 0.0f);
}

bool InEllipse(Vec2 p, Vec2 c, Vec2 r) {
    if (r.x <= 0 || r.y <= 0) {
        return false;
    }
    float x = (p.x - c.x) / r.x;
    float y = (p.y - c.y) / r.y;
    return x * x + y * y < 1.0f;
}

}  // namespace

bool ShapeRenderer::Contains(Vec2 worldPoint) const {
    Vec2 p = transform()->WorldToLocal().Apply(worldPoint);
    Vec2 half = size_ * 0.5f;
    bool inside = false;
    if (kind_ == ShapeKind::Rectangle) {
        inside = std::fabs(p.x) <= half.x && std::fabs(p.y) <= half.y;
    } else if (half.x > 0 && half.y > 0) {
        float x = p.x / half.x;
        float y = p.y / half.y;
        inside = x * x + y * y <= 1.0f;
    }
    if (!inside) {
        return false;
    }
    if (hasCutout()) {
        // The cutout holds diameters, hence the extra half: size (4, 2) with cutout (0.5, 0.5)
        // gives radii (1, 0.5).
        Vec2 c{cutoutCenter_.x * size_.x, cutoutCenter_.y * size_.y};
        Vec2 r{cutout_.x * size_.x * 0.5f, cutout_.y * size_.y * 0.5f};
        if (InEllipse(p, c, r)) {
            return false;
        }
    }
    return true;
}

bool ShapeRenderer::IsRenderVisible() const {
    return size_.x > 0 && size_.y > 0 && (fill_.a > 0 || (outline_.a > 0 && outlineWidth_ > 0));
}

void ShapeRenderer::DrawWorld(const RenderView& view, DrawList& out) {
    Geometry g;
    g.toScreen = view.worldToScreen * transform()->LocalToWorld();
    Vec2 half = size_ * 0.5f;

    if (fill_.a > 0) {
        if (hasCutout()) {
            // Rays from the hole's centre: the band between the hole's edge and the
            // shape's edge is the fill. Rectangle corners get rays of their own.
            Vec2 c{std::clamp(cutoutCenter_.x * size_.x, -half.x * 0.999f, half.x * 0.999f),
                   std::clamp(cutoutCenter_.y * size_.y, -half.y * 0.999f, half.y * 0.999f)};
            Vec2 r{cutout_.x * size_.x * 0.5f, cutout_.y * size_.y * 0.5f};
            std::vector<float> angles;
            for (int i = 0; i < kSegments; ++i) {
                angles.push_back(2 * kPi * static_cast<float>(i) / kSegments);
            }
            if (kind_ == ShapeKind::Rectangle) {
                for (Vec2 corner : {Vec2{half.x, half.y}, Vec2{-half.x, half.y},
                                    Vec2{-half.x, -half.y}, Vec2{half.x, -half.y}}) {
                    float a = std::atan2(corner.y - c.y, corner.x - c.x);
                    // atan2 returns negative angles for the lower half; adding a turn puts them in
                    // the same 0 to 2π range as the even steps.
                    angles.push_back(a < 0 ? a + 2 * kPi : a);
                }
                // Band joins neighbours in list order, so the rays must run once around in angle
                // order.
                std::sort(angles.begin(), angles.end());
            }
            std::vector<Vec2> inner, outer;
            for (float a : angles) {
                Vec2 d{std::cos(a), std::sin(a)};
                float tOut = kind_ == ShapeKind::Rectangle ? RayToRect(c, d, half)
                                                           : RayToEllipse(c, d, half);
                float tIn = RayToEllipse({0, 0}, d, r);
                // Where the hole reaches past the shape's edge, both loops meet there and the band
                // has no width.
                tIn = std::min(tIn, tOut);
                inner.push_back(c + d * tIn);
                outer.push_back(c + d * tOut);
            }
            g.Band(inner, outer, fill_);
        } else if (kind_ == ShapeKind::Rectangle) {
            int a = g.Vertex({-half.x, -half.y}, fill_);
            int b = g.Vertex({half.x, -half.y}, fill_);
            int c = g.Vertex({half.x, half.y}, fill_);
            int d = g.Vertex({-half.x, half.y}, fill_);
            g.Tri(a, b, c);
            g.Tri(a, c, d);
        } else {
            int centre = g.Vertex({0, 0}, fill_);
            int first = static_cast<int>(g.cmd.vertices.size());
            for (int i = 0; i < kSegments; ++i) {
                float a = 2 * kPi * static_cast<float>(i) / kSegments;
                g.Vertex({std::cos(a) * half.x, std::sin(a) * half.y}, fill_);
            }
            for (int i = 0; i < kSegments; ++i) {
                g.Tri(centre, first + i, first + (i + 1) % kSegments);
            }
        }
    }

    if (outline_.a > 0 && outlineWidth_ > 0) {
        // Capping the width stops the inner loop from crossing over itself: size (4, 2) with width
        // 3 uses 1.
        float w = std::min({outlineWidth_, half.x, half.y});
        std::vector<Vec2> inner, outer;
        if (kind_ == ShapeKind::Rectangle) {
            outer = {{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
            inner = {{-half.x + w, -half.y + w},
                     {half.x - w, -half.y + w},
                     {half.x - w, half.y - w},
                     {-half.x + w, half.y - w}};
        } else {
            for (int i = 0; i < kSegments; ++i) {
                float a = 2 * kPi * static_cast<float>(i) / kSegments;
                Vec2 d{std::cos(a), std::sin(a)};
                outer.push_back({d.x * half.x, d.y * half.y});
                inner.push_back({d.x * (half.x - w), d.y * (half.y - w)});
            }
        }
        g.Band(inner, outer, outline_);
    }
    if (!g.cmd.vertices.empty()) {
        out.Add(std::move(g.cmd));
    }
}

}  // namespace engine
