/*
 * Reworks the paths of an object's polygon collider: drops nearly straight corners, moves points
 * in or out, discards small or enclosed paths, or rebuilds the outline from the sprite. The
 * operations find the collider on the given object, compute new paths apart from it and write them
 * back; without a collider they do nothing. The geometry sits in static functions that touch no
 * component, while the path-removing operations also record point counts in the members. Paths are
 * closed loops, so the last point neighbours the first.
 */
#include "game/tools/RuntimeSpriteOptimizer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

// Vectors of length 1e-5 or less become zero instead of being divided by a tiny number, so
// ScalePoint leaves a point without a usable direction where it is.
engine::Vec2 Normalize(engine::Vec2 v) {
    const float length = v.Length();
    return length > 1e-5f ? v / length : engine::Vec2{};
}

// Compares before subtracting, because 0 - 1 on an unsigned index would wrap to a huge number.
size_t Prev(size_t i, size_t n) {
    return i == 0 ? n - 1 : i - 1;
}
size_t Next(size_t i, size_t n) {
    return i + 1 == n ? 0 : i + 1;
}

// Area of the axis-aligned bounding box, not of the shape: the triangle (0,0), (4,0), (0,4) gives
// 16 although it covers 8.
float BoxArea(const std::vector<engine::Vec2>& path) {
    if (path.empty()) {
        return 0.0f;
    }
    float minX = path[0].x, maxX = path[0].x, minY = path[0].y, maxY = path[0].y;
    for (const auto& p : path) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return (maxX - minX) * (maxY - minY);
}

int32_t TotalPoints(const engine::PolygonCollider2D& collider) {
    size_t total = 0;
    for (size_t i = 0; i < collider.pathCount(); ++i) {
        total += collider.GetPath(i).size();
    }
    return static_cast<int32_t>(total);
}

// The count is set first so that every index written afterwards exists.
void ReplacePaths(engine::PolygonCollider2D& collider,
                  std::vector<std::vector<engine::Vec2>> paths) {
    collider.SetPathCount(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        collider.SetPath(i, std::move(paths[i]));
    }
}

// Optimizing and scaling go through here and so need a SpriteRenderer beside the collider; the
// path-removing methods look the collider up directly.
engine::PolygonCollider2D* ShapedCollider(engine::GameObject* go) {
    if (go == nullptr || go->GetComponent<engine::SpriteRenderer>() == nullptr) {
        return nullptr;
    }
    return go->GetComponent<engine::PolygonCollider2D>();
}

}  // namespace

float RuntimeSpriteOptimizer::Angle(engine::Vec2 a, engine::Vec2 b) {
    const float denominator = std::sqrt(a.Dot(a) * b.Dot(b));
    if (denominator < 1e-15f) {
        return 0.0f;
    }
    // Rounding can push the quotient for parallel vectors just past 1, where acos returns NaN.
    const float cosine = std::clamp(a.Dot(b) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * engine::kRadToDeg;
}

std::string_view RuntimeSpriteOptimizer::ScalingModeName(ScalingMode mode) {
    switch (mode) {
        case ScalingMode::EstimateNeighbors:
            return "EstimateNeighbors";
        case ScalingMode::StandardScaling:
            return "StandardScaling";
        case ScalingMode::NormalizedScaling:
            return "NormalizedScaling";
        case ScalingMode::NormalizedScalingLocalCenter:
            return "NormalizedScalingLocalCenter";
    }
    return "Unknown";
}

// Compares both edges at a point with the edge leaving the last kept point. That reference moves
// only when a point is kept, so gentle turns add up: with a threshold of 18 and turns of 10
// degrees, the first point after a kept one sees 0 and 10 and is dropped, the next sees 10 and 20
// and is kept.
std::vector<engine::Vec2> RuntimeSpriteOptimizer::SimplifyPath(
    const std::vector<engine::Vec2>& path, float angleThreshold) {
    const size_t n = path.size();
    if (n <= 3) {
        return path;
    }
    std::vector<engine::Vec2> kept;
    // Edges are taken as earlier point minus later point throughout, so a straight run measures 0
    // degrees rather than 180.
    engine::Vec2 direction = Normalize(path[0] - path[1]);
    for (size_t i = 0; i < n; ++i) {
        const float a = Angle(path[Prev(i, n)] - path[i], direction);
        const float b = Angle(path[i] - path[Next(i, n)], direction);
        if (a > angleThreshold || b > angleThreshold) {
            kept.push_back(path[i]);
            direction = Normalize(path[i] - path[Next(i, n)]);
        }
    }
    return kept;
}

void RuntimeSpriteOptimizer::OptimizePolygon2DCollider(engine::GameObject* go) const {
    engine::PolygonCollider2D* collider = ShapedCollider(go);
    if (collider == nullptr) {
        return;
    }
    for (size_t i = 0; i < collider->pathCount(); ++i) {
        const auto& path = collider->GetPath(i);
        if (path.size() > 3) {
            collider->SetPath(i, SimplifyPath(path, angleThreshold));
        }
    }
}

// Works from the unmoved path, since two of the modes read the neighbours or the centroid. At the
// default multiplier of 0.98, c is 0.02.
bool RuntimeSpriteOptimizer::ScalePoint(ScalingMode mode, float shrinkMultiplier,
                                        const std::vector<engine::Vec2>& path, size_t index,
                                        bool scaleDown, engine::Vec2& out) {
    const size_t n = path.size();
    const engine::Vec2 p = path[index];
    const float c = 1.0f - shrinkMultiplier;
    switch (mode) {
        case ScalingMode::EstimateNeighbors: {
            // The line between the neighbours stands in for the tangent, and the point moves at
            // right angles to it. The side follows the winding: in the counterclockwise square
            // (0,0), (1,0), (1,1), (0,1), point (1,0) has t near (-0.71,-0.71), so scaling down
            // moves it along (-0.71,0.71), inward.
            const engine::Vec2 t = Normalize(path[Prev(index, n)] - path[Next(index, n)]);
            out = scaleDown ? p + engine::Vec2{t.y, -t.x} * c : p + engine::Vec2{-t.y, t.x} * c;
            return true;
        }
        case ScalingMode::StandardScaling:
            // The shift grows with the distance from the local origin: at 0.98, (10,0) goes to
            // (9.8,0) or (10.2,0).
            out = scaleDown ? p * shrinkMultiplier : p * (2.0f - shrinkMultiplier);
            return true;
        case ScalingMode::NormalizedScaling: {
            // The shift is c at any distance from the origin: (10,0) goes to (9.98,0) or
            // (10.02,0).
            const engine::Vec2 u = Normalize(p);
            out = scaleDown ? p - u * c : p + u * c;
            return true;
        }
        case ScalingMode::NormalizedScalingLocalCenter: {
            // Measured from the path's own centroid, so a path far from the origin shrinks about
            // its own middle. The centroid is computed again for each point, so the cost grows
            // with the square of the path's size.
            const engine::Vec2 g = GetCentroid(path);
            const engine::Vec2 u = Normalize(p - g);
            out = scaleDown ? g + (p - g) - u * c : g + (p - g) + u * c;
            return true;
        }
    }
    // Reached only by a value outside the four enumerators; out is then left unwritten.
    return false;
}

void RuntimeSpriteOptimizer::ScaleColliders(engine::GameObject* go, bool scaleDown) const {
    engine::PolygonCollider2D* collider = ShapedCollider(go);
    if (collider == nullptr) {
        return;
    }
    for (size_t i = 0; i < collider->pathCount(); ++i) {
        // A copy, so each ScalePoint call sees the original points while the results collect in
        // moved.
        const std::vector<engine::Vec2> path = collider->GetPath(i);
        std::vector<engine::Vec2> moved;
        moved.reserve(path.size());
        for (size_t k = 0; k < path.size(); ++k) {
            engine::Vec2 p;
            if (ScalePoint(scalingMode, shrinkMultiplier, path, k, scaleDown, p)) {
                moved.push_back(p);
            } else {
                engine::Log::Warn("Unknown scaling mode: {}", ScalingModeName(scalingMode));
            }
        }
        collider->SetPath(i, std::move(moved));
    }
}

void RuntimeSpriteOptimizer::KeepLargestPath(engine::GameObject* go) {
    auto* collider = go != nullptr ? go->GetComponent<engine::PolygonCollider2D>() : nullptr;
    if (collider == nullptr || collider->pathCount() < 2) {
        return;
    }
    origVertCount += TotalPoints(*collider);
    size_t best = 0;
    // Starting below zero lets a path of zero area be chosen, and the strict comparison keeps the
    // earliest path on a tie.
    float bestArea = -1.0f;
    for (size_t i = 0; i < collider->pathCount(); ++i) {
        const float area = BoxArea(collider->GetPath(i));
        if (area > bestArea) {
            bestArea = area;
            best = i;
        }
    }
    std::vector<engine::Vec2> largest = collider->GetPath(best);
    ReplacePaths(*collider, {std::move(largest)});
    cleanVertCount += TotalPoints(*collider);
}

void RuntimeSpriteOptimizer::RemoveInternalPathsComplex(engine::GameObject* go) {
    auto* collider = go != nullptr ? go->GetComponent<engine::PolygonCollider2D>() : nullptr;
    if (collider == nullptr) {
        return;
    }
    origVertCount += TotalPoints(*collider);
    const size_t count = collider->pathCount();
    if (count < 2) {
        return;
    }
    // Paths are tested against the collider's unchanged set, so a dropped path still counts as a
    // container: of three nested rings only the outermost stays. One point inside another path is
    // enough to drop a path.
    std::vector<std::vector<engine::Vec2>> outer;
    for (size_t i = 0; i < count; ++i) {
        const auto& path = collider->GetPath(i);
        bool inside = false;
        for (size_t j = 0; j < count && !inside; ++j) {
            if (j == i) {
                continue;
            }
            for (const auto& p : path) {
                if (IsPointInPolygon(collider->GetPath(j), p)) {
                    inside = true;
                    break;
                }
            }
        }
        if (!inside) {
            outer.push_back(path);
        }
    }
    ReplacePaths(*collider, std::move(outer));
}

void RuntimeSpriteOptimizer::ResetPolygonCollider2D(engine::GameObject* go) const {
    auto* old = go != nullptr ? go->GetComponent<engine::PolygonCollider2D>() : nullptr;
    if (old == nullptr) {
        return;
    }
    // Read before Destroy, since old must not be used after it.
    const bool trigger = old->isTrigger();
    engine::Destroy(old);
    auto* fresh = go->AddComponent<engine::PolygonCollider2D>();
    ShapeAfterSprite(go, fresh);
    fresh->SetTrigger(trigger);
}

void RuntimeSpriteOptimizer::ShapeAfterSprite(engine::GameObject* go,
                                              engine::PolygonCollider2D* collider) {
    auto* renderer = go->GetComponent<engine::SpriteRenderer>();
    if (renderer == nullptr || !renderer->sprite()) {
        return;
    }
    const engine::Sprite& sprite = *renderer->sprite();
    const engine::Vec2 size = sprite.bounds();
    // The pivot is a fraction of the size: size (2,4) with pivot (0.5,0.5) gives corners from
    // (-1,-2) to (1,2). They are added counterclockwise, the winding for which EstimateNeighbors
    // scales down inward.
    const engine::Vec2 min{-sprite.pivot.x * size.x, -sprite.pivot.y * size.y};
    collider->AddPath({min, {min.x + size.x, min.y}, min + size, {min.x, min.y + size.y}});
}

void RuntimeSpriteOptimizer::FilterPaths(engine::GameObject* go, int32_t filterAmount) {
    auto* collider = go != nullptr ? go->GetComponent<engine::PolygonCollider2D>() : nullptr;
    if (collider == nullptr || collider->pathCount() <= 1) {
        return;
    }
    origVertCount = TotalPoints(*collider);
    std::vector<std::vector<engine::Vec2>> kept;
    for (size_t i = 0; i < collider->pathCount(); ++i) {
        const auto& path = collider->GetPath(i);
        // The signed comparison lets a negative filterAmount keep every path; as an unsigned
        // number it would be huge.
        if (static_cast<int64_t>(path.size()) >= filterAmount) {
            kept.push_back(path);
        }
    }
    ReplacePaths(*collider, std::move(kept));
}

// Shoelace formula. The sign of area depends on the winding, but cx and cy carry the same sign, so
// it cancels. For (0,0), (2,0), (2,2), (0,2) the cross terms are 0, 4, 4, 0, area is 4, cx is 24,
// and 24 / (6 * 4) gives 1.
engine::Vec2 RuntimeSpriteOptimizer::GetCentroid(const std::vector<engine::Vec2>& points) {
    const size_t n = points.size();
    double area = 0.0, cx = 0.0, cy = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const engine::Vec2 a = points[i];
        const engine::Vec2 b = points[Next(i, n)];
        const double cross = static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        area += cross;
        cx += (static_cast<double>(a.x) + b.x) * cross;
        cy += (static_cast<double>(a.y) + b.y) * cross;
    }
    area *= 0.5;
    if (std::abs(area) < 1e-12) {
        // No area: the plain average keeps the result finite.
        engine::Vec2 sum{};
        for (const auto& p : points) {
            sum += p;
        }
        return n > 0 ? sum / static_cast<float>(n) : engine::Vec2{};
    }
    return {static_cast<float>(cx / (6.0 * area)), static_cast<float>(cy / (6.0 * area))};
}

// Counts the edges that a ray towards +x crosses; an odd count means inside. From (1,1) in the
// square (0,0) to (2,2) only the right edge is crossed.
bool RuntimeSpriteOptimizer::IsPointInPolygon(const std::vector<engine::Vec2>& polygon,
                                              engine::Vec2 point) {
    bool inside = false;
    const size_t n = polygon.size();
    if (n == 0) {
        return false;
    }
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const engine::Vec2 pi = polygon[i];
        const engine::Vec2 pj = polygon[j];
        // The first test must come first: it rejects horizontal edges, for which the division
        // would be by zero. Using the same strict comparison for both ends counts a corner shared
        // by a rising pair of edges once.
        if ((point.y < pj.y) != (point.y < pi.y) &&
            point.x < pi.x + (point.y - pi.y) * (pj.x - pi.x) / (pj.y - pi.y)) {
            inside = !inside;
        }
    }
    return inside;
}

}  // namespace game
