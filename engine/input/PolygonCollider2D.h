#pragma once

#include "engine/input/Collider2D.h"
#include "engine/render/Sprite.h"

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
    void SetPathCount(size_t count) {
        alphaShape_.reset();
        paths_.resize(count);
    }
    void AddPath(std::vector<Vec2> points) {
        alphaShape_.reset();
        paths_.push_back(std::move(points));
    }

    // Takes the shape of a sprite drawn at this object (pivot at the origin,
    // one unit per pixelsPerUnit pixels): its outline's paths, or, for a
    // sprite without an outline, a test of its pixels' alpha.
    void SetShapeFromSprite(const SpritePtr& sprite);
    // The sprite whose alpha is the shape; null while paths are the shape.
    const SpritePtr& alphaShape() const { return alphaShape_; }
    // Pixels at or below this alpha are outside an alpha shape.
    static constexpr uint8_t kAlphaCutoff = 25;

protected:
    bool ContainsLocal(Vec2 local) const override;
    Rect LocalBounds() const override;

private:
    std::vector<std::vector<Vec2>> paths_;
    SpritePtr alphaShape_;
};

}  // namespace engine
