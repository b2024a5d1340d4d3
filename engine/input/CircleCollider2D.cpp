/*
 * Compares squared distance with squared radius, avoiding a square root; the rim counts as inside.
 */
#include "engine/input/CircleCollider2D.h"

namespace engine {

bool CircleCollider2D::ContainsLocal(Vec2 local) const {
    return local.Dot(local) <= radius_ * radius_;
}

Rect CircleCollider2D::LocalBounds() const {
    return {-radius_, -radius_, radius_ * 2, radius_ * 2};
}

}  // namespace engine
