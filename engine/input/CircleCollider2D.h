/*
 * Holds the radius of a circular tap area, 0.5 by default, and supplies the shape test and local
 * bounds that Collider2D calls through virtual functions.
 */
#pragma once

#include "engine/input/Collider2D.h"

namespace engine {

// Circle in local space around the offset.
class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() = default;
    explicit CircleCollider2D(float radius) : radius_(radius) {}

    float radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }

protected:
    bool ContainsLocal(Vec2 local) const override;
    Rect LocalBounds() const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
