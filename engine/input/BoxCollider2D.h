#pragma once

#include "engine/input/Collider2D.h"

namespace engine {

// Axis-aligned box in local space, centred on the offset.
class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() = default;
    explicit BoxCollider2D(Vec2 size) : size_(size) {}

    Vec2 size() const { return size_; }
    void SetSize(Vec2 size) { size_ = size; }

protected:
    bool ContainsLocal(Vec2 local) const override;
    Rect LocalBounds() const override;

private:
    Vec2 size_{1.0f, 1.0f};
};

}  // namespace engine
