/*
 * Keeps one piece's state and parts: Awake finds the renderer and sorting group, Initialize then
 * gives it an outline, a destination and the edge flag, and Update holds it inside a rectangle
 * while clamping is on.
 */
#include "game/minigames/puzzles/Puzzle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/PolygonCollider2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

namespace game::Orvo {

void Puzzle::Awake() {
    _spriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
    _transform = transform();
    engine::SortingGroup* group = gameObject()->GetComponent<engine::SortingGroup>();
    if (group == nullptr) {
        // The piece's orders are its group's; a template without one still sorts.
        group = gameObject()->AddComponent<engine::SortingGroup>();
    }
    _sortingGroup = group;
}

// Needs Awake to have run: without the stored renderer the collider gets a null sprite. A second
// call reuses the collider and shapes it anew.
void Puzzle::Initialize(engine::Vec3 destination, bool isOnEdge) {
    engine::PolygonCollider2D* collider = gameObject()->GetComponent<engine::PolygonCollider2D>();
    if (collider == nullptr) {
        collider = gameObject()->AddComponent<engine::PolygonCollider2D>();
    }
    engine::SpriteRenderer* renderer = _spriteRenderer.Get();
    collider->SetShapeFromSprite(renderer != nullptr ? renderer->sprite() : nullptr);
    _polygonCollider = collider;
    _destination = destination;
    _isOnEdge = isOnEdge;
}

void Puzzle::EnableClamping(engine::Rect rect) {
    _clampRect = rect;
    _clampingEnabled = true;
}

void Puzzle::DisableClamping() {
    _clampingEnabled = false;
}

void Puzzle::Update() {
    if (!_clampingEnabled) {
        return;
    }
    // The clamp works on x and y and keeps z. With x 10 and width -4 the right edge is 6, and the
    // max yields 10, the left edge.
    engine::Vec3 p = transform()->position();
    // max of min, not std::clamp: a rectangle of negative size must not be undefined.
    engine::Vec3 clamped{std::max(_clampRect.x, std::min(p.x, _clampRect.xMax())),
                         std::max(_clampRect.y, std::min(p.y, _clampRect.yMax())), p.z};
    // Writes only a changed position, so a piece inside the rectangle is not touched.
    if (!(clamped == p)) {
        transform()->SetPosition(clamped);
    }
}

// Looks one way only: that this piece lists another does not make the other list it.
bool Puzzle::IsAdjacent(const Puzzle* puzzle) const {
    return std::any_of(_adjacentPuzzles.begin(), _adjacentPuzzles.end(),
                       [puzzle](const engine::Ref<Puzzle>& p) { return p.Get() == puzzle; });
}

void Puzzle::SetAdjacents(std::vector<engine::Ref<Puzzle>> adjacentPuzzles) {
    _adjacentPuzzles = std::move(adjacentPuzzles);
}

// Without a group the order reads as 0, and setting it does nothing.
int Puzzle::SortingOrder() const {
    engine::SortingGroup* group = _sortingGroup.Get();
    return group != nullptr ? group->sortingOrder() : 0;
}

void Puzzle::SetSortingOrder(int order) {
    if (engine::SortingGroup* group = _sortingGroup.Get()) {
        group->SetSortingOrder(order);
    }
}

}  // namespace game::Orvo
