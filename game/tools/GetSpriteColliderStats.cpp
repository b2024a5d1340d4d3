/*
 * Counts the paths of the target's polygon collider and the points over all of them, and writes
 * both to the Text on its own object. The label is a snapshot taken at Start, so call
 * UpdateColliderStats again after the collider or target changes.
 */
#include "game/tools/GetSpriteColliderStats.h"

#include "engine/core/GameObject.h"
#include "engine/input/PolygonCollider2D.h"
#include "engine/ui/Text.h"

namespace game {

std::string GetSpriteColliderStats::StatsText() const {
    engine::GameObject* go = target.Get();
    auto* collider = go != nullptr ? go->GetComponent<engine::PolygonCollider2D>() : nullptr;
    if (collider == nullptr) {
        return {};
    }
    size_t points = 0;
    for (size_t i = 0; i < collider->pathCount(); ++i) {
        points += collider->GetPath(i).size();
    }
    return "POLYGONCOLLIDER2D\nPathCount=" + std::to_string(collider->pathCount()) +
           "\nVertexCount=" + std::to_string(points);
}

void GetSpriteColliderStats::UpdateColliderStats() {
    if (auto* label = gameObject()->GetComponent<engine::Text>()) {
        label->SetText(StatsText());
    }
}

}  // namespace game
