#pragma once

#include "engine/input/Collider2D.h"

#include <vector>

namespace engine {

// One or more closed paths in local space. A point is inside when it lies
// within an odd number of paths, so an inner path cuts a hole.
class PolygonCollider2D : public Collider2D {
public:
    PolygonCollider2D() = default;
    explicit PolygonCollider2D(std::vector<Vec2> path) { paths_.push_back(std::move(path)); }

    size_t pathCount() const { return paths_.size(); }
    const std::vector<Vec2>& GetPath(size_t index) const { return paths_.at(index); }
    void SetPath(size_t index, std::vector<Vec2> points);
    void SetPathCount(size_t count) { paths_.resize(count); }
    void AddPath(std::vector<Vec2> points) { paths_.push_back(std::move(points)); }

protected:
    bool ContainsLocal(Vec2 local) const override;
    Rect LocalBounds() const override;

private:
    std::vector<std::vector<Vec2>> paths_;
};

}  // namespace engine
