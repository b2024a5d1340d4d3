/*
 * Tests points and gives bounds for a box reaching half its size each way, edges included.
 */
#include "engine/input/BoxCollider2D.h"

#include <cmath>

namespace engine {

bool BoxCollider2D::ContainsLocal(Vec2 local) const {
    return std::fabs(local.x) <= size_.x * 0.5f && std::fabs(local.y) <= size_.y * 0.5f;
}

Rect BoxCollider2D::LocalBounds() const {
    return {-size_.x * 0.5f, -size_.y * 0.5f, size_.x, size_.y};
}

}  // namespace engine
