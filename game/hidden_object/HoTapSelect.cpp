/*
 * Turns a finger tap into the selected signal of the object under it. The subscription lasts from
 * OnEnable to OnDisable, so a disabled component selects nothing.
 */
#include "game/hidden_object/HoTapSelect.h"

#include "engine/core/GameObject.h"
#include "engine/input/Collider2D.h"
#include "engine/input/Gestures.h"
#include "engine/input/Selectable.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOSceneLogic.h"

namespace game {

void HoTapSelect::OnEnable() {
    tap_ =
        engine::Gestures::Get().fingerTap.Subscribe([this](const engine::Finger& f) { OnTap(f); });
}

void HoTapSelect::OnDisable() {
    tap_.Reset();
}

void HoTapSelect::OnTap(const engine::Finger& finger) {
    // Both ends of the touch count: one that began on the interface and slid onto the picture is
    // dropped too.
    if (finger.startedOverUi || finger.isOverUi) {
        return;
    }
    engine::Collider2D* hit = nullptr;
    // When scene logic exists its answer is final, even if it hits nothing.
    if (HOSceneLogic* logic = GameManager::HOSceneLogic.Get()) {
        hit = logic->HitTest(finger.screenPosition);
    } else if (engine::Camera* main = engine::Camera::main()) {
        hit = engine::Collider2D::OverlapPoint(*main, finger.screenPosition);
    }
    if (hit == nullptr) {
        return;
    }
    // The collider may sit on a child of the selectable object.
    auto* selectable = hit->gameObject()->GetComponentInParent<engine::Selectable>();
    if (selectable != nullptr && selectable->isActiveAndEnabled()) {
        selectable->selected.Dispatch(selectable);
    }
}

}  // namespace game
