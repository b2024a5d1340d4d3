/*
 * Builds the masked, vertical-only scroll view and its recycling list for the ListView template.
 */
#include "game/ui/ListView.h"

#include "engine/ui/Mask.h"

namespace game {

engine::ScrollRect* BuildListScrollView(engine::RectTransform* view) {
    view->gameObject()->AddComponent<engine::Mask>()->showMaskGraphic = false;
    auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    engine::RectTransform* content = engine::RectTransform::Create("Content", view);
    // Spans the view's width and hangs from its top edge, so added height grows downwards.
    content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    content->SetSizeDelta({0.0f, 0.0f});
    scroll->content = engine::Ref<engine::RectTransform>(content);
    // SetupList finds this one and does not add another.
    view->gameObject()->AddComponent<engine::RecyclingList>();
    return scroll;
}

}  // namespace game
