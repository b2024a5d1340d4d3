/*
 * Applies one opacity to an object, optionally to its whole subtree, and then finishes.
 */
#include "game/story/SetAlphaAction.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace game::Cutscene {

void SetAlphaAction::Execute() {
    SetAlpha(_to);
    Finish();
}

void SetAlphaAction::SetAlpha(engine::GameObject* target, float alpha, bool recursive) {
    // Also ends the call for an empty _target, so Execute still finishes.
    if (target == nullptr || target->IsDestroyed()) {
        return;
    }
    // On an object with both components only the sprite changes.
    if (auto* sprite = target->GetComponent<engine::SpriteRenderer>()) {
        sprite->SetAlpha(alpha);
    } else if (auto* image = target->GetComponent<engine::Image>()) {
        image->SetAlpha(alpha);
    }
    if (!recursive) {
        return;
    }
    // Depth first in sibling order; a parent without either still passes it on.
    for (engine::Transform* child : target->transform()->children()) {
        SetAlpha(child->gameObject(), alpha, true);
    }
}

}  // namespace game::Cutscene
