/*
 * Carries a UI rect's centre from canvas to screen to main-camera world space, and gives the
 * transform's own position when any link of that chain is missing.
 */
#include "game/story/interaction/WorldPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game::Cutscene {

engine::Vec3 WorldPointOf(const engine::Transform& transform) {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&transform);
    engine::Canvas* canvas =
        rect != nullptr ? rect->gameObject()->GetComponentInParent<engine::Canvas>() : nullptr;
    const engine::Camera* camera = engine::Camera::main();
    // The canvas was looked up through rect, so a non-null canvas also proves rect non-null for
    // the code below.
    if (canvas == nullptr || camera == nullptr ||
        canvas->rootCanvas()->renderMode() != engine::Canvas::RenderMode::ScreenSpace) {
        return transform.position();
    }
    engine::Canvas::ForceUpdateCanvases();
    const engine::Vec2 screen = canvas->rootCanvas()->CanvasToScreen().Apply(rect->WorldCenter());
    const engine::Vec2 world = camera->ScreenToWorldPoint(screen);
    return {world.x, world.y, 0.0f};
}

}  // namespace game::Cutscene
