#include "engine/input/PolygonCollider2D.h"

#include <algorithm>
#include <limits>

namespace engine {

void PolygonCollider2D::SetPath(size_t index, std::vector<Vec2> points) {
    if (index >= paths_.size()) {
        paths_.resize(index + 1);
    }
    paths_[index] = std::move(points);
}

bool PolygonCollider2D::ContainsLocal(Vec2 p) const {
    bool inside = false;
    for (const auto& path : paths_) {
        size_t n = path.size();
        if (n < 3) {
            continue;
        }
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const Vec2& a = path[i];
            const Vec2& b = path[j];
            if ((a.y > p.y) != (b.y > p.y)) {
                float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
                if (p.x < x) {
                    inside = !inside;
                }
            }
        }
    }
    return inside;
}

Rect PolygonCollider2D::LocalBounds() const {
    float minX = std::numeric_limits<float>::max();
    float minY = minX;
    float maxX = std::numeric_limits<float>::lowest();
    float maxY = maxX;
    bool any = false;
    for (const auto& path : paths_) {
        for (Vec2 v : path) {
            any = true;
            minX = std::min(minX, v.x);
            minY = std::min(minY, v.y);
            maxX = std::max(maxX, v.x);
            maxY = std::max(maxY, v.y);
        }
    }
    if (!any) {
        return {};
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
