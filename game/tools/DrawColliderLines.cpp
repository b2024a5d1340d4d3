#include "game/tools/DrawColliderLines.h"

#include "engine/core/GameObject.h"
#include "engine/input/PolygonCollider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void DrawColliderLines::Awake() {
    auto* collider = gameObject()->GetComponent<engine::PolygonCollider2D>();
    if (collider != nullptr && gameObject()->GetComponent<engine::SpriteRenderer>() != nullptr) {
        pc = engine::Ref<engine::PolygonCollider2D>(collider);
        isEnabled = true;
    }
}

// The engine draws no immediate lines, so the outline is kept in line
// renderers under the object and refreshed after each frame's update.
void DrawColliderLines::LateUpdate() {
    if (!isEnabled) {
        return;
    }
    if (!pc) {
        auto* collider = gameObject()->GetComponent<engine::PolygonCollider2D>();
        if (collider == nullptr) {
            return;
        }
        pc = engine::Ref<engine::PolygonCollider2D>(collider);
    }
    std::erase_if(lines_, [](const auto& l) { return !l; });
    const size_t paths = pc->pathCount();
    while (lines_.size() < paths) {
        auto* go = engine::GameObject::Create("ColliderLine", gameObject());
        auto* line = go->AddComponent<engine::LineRenderer>();
        line->SetUseWorldSpace(false);
        line->SetLoop(true);
        line->SetColor(LineColor);
        line->SetWidth(0.02f, 0.02f);
        lines_.emplace_back(line);
    }
    for (size_t i = 0; i < lines_.size(); ++i) {
        engine::LineRenderer* line = lines_[i].Get();
        if (i >= paths) {
            line->SetPoints({});
            continue;
        }
        std::vector<engine::Vec3> points;
        for (const engine::Vec2& p : pc->GetPath(i)) {
            // Local space; z stays at the object's own depth.
            points.push_back({p.x, p.y, 0.0f});
        }
        line->SetPoints(std::move(points));
    }
}

}  // namespace game
