#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine {
class PolygonCollider2D;
class SortingGroup;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace game::Orvo {

// One piece of a puzzle: where it belongs, whether it lies on the picture's
// edge, its neighbours, and an optional clamp that keeps a dragged piece on
// screen. Its outline collider is added by Initialize, shaped like the
// sprite it shows at that moment (the mask).
class Puzzle : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::Ref<engine::PolygonCollider2D> _polygonCollider;
    engine::Ref<engine::Transform> _transform;
    engine::Ref<engine::SortingGroup> _sortingGroup;
    engine::Vec3 _destination;
    bool _isOnEdge = false;
    engine::Rect _clampRect;
    bool _clampingEnabled = false;
    std::vector<engine::Ref<Puzzle>> _adjacentPuzzles;

    void Initialize(engine::Vec3 destination, bool isOnEdge);
    void EnableClamping(engine::Rect rect);
    void DisableClamping();

    bool IsAdjacent(const Puzzle* puzzle) const;
    void SetAdjacents(std::vector<engine::Ref<Puzzle>> adjacentPuzzles);
    const std::vector<engine::Ref<Puzzle>>& GetAdjacents() const { return _adjacentPuzzles; }

    engine::PolygonCollider2D* PolygonCollider() const { return _polygonCollider.Get(); }
    engine::SpriteRenderer* SpriteRenderer() const { return _spriteRenderer.Get(); }
    engine::Transform* Transform() const { return _transform.Get(); }
    engine::SortingGroup* SortingGroup() const { return _sortingGroup.Get(); }
    bool IsOnEdge() const { return _isOnEdge; }
    engine::Vec3 Destination() const { return _destination; }

    // The order of its sorting group.
    int SortingOrder() const;
    void SetSortingOrder(int order);

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace game::Orvo
