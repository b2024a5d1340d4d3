/*
 * Switches one hint kind's place between the hint button and two refill buttons. Refresh picks by
 * the kind's stock first and by GameManager::HintForAd when the stock is empty; HideAll turns all
 * three off. Enabling, SetVisibility and stock events lead into these two.
 */
#include "game/hint/HintSwapper.h"

#include "engine/core/GameObject.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"

namespace game {

namespace {

void Show(const engine::Ref<engine::GameObject>& slot, bool on) {
    if (engine::GameObject* go = slot.Get()) {
        go->SetActive(on);
    }
}

}  // namespace

void HintSwapper::Awake() {
    if (EventManager* events = GameManager::EventManager.Get()) {
        // The event's kind is ignored: HintForAd is shared, so a refill of another kind can change
        // which refill button an empty kind must show.
        hintAdded_ = events->OnHintAdded.Subscribe([this](int32_t) {
            if (gameObject()->activeInHierarchy()) {
                Refresh();
            }
        });
    } else {
        GameManager::LogEmptySlot("EventManager", "OnHintAdded");
    }
}

void HintSwapper::OnEnable() {
    Refresh();
}

void HintSwapper::OnDisable() {
    HideAll();
}

void HintSwapper::OnDestroy() {
    hintAdded_.Reset();
}

void HintSwapper::SetVisibility(bool value) {
    if (value) {
        Refresh();
    } else {
        HideAll();
    }
}

void HintSwapper::Refresh() {
    const HintManager* hints = GameManager::HintManager.Get();
    if (hints == nullptr) {
        GameManager::LogEmptySlot("HintManager", "HasHint");
    }
    // A missing manager falls through to the refill buttons, as an empty kind does.
    if (hints != nullptr && hints->HasHint(hintType)) {
        engine::GameObject* hint = hintSlot.Get();
        if (hint != nullptr && hint->activeSelf()) {
            return;
        }
        Show(hintSlot, true);
        Show(adSlot, false);
        Show(premiumSlot, false);
        return;
    }
    Show(hintSlot, false);
    Show(adSlot, GameManager::HintForAd);
    Show(premiumSlot, !GameManager::HintForAd);
}

void HintSwapper::HideAll() {
    Show(hintSlot, false);
    Show(adSlot, false);
    Show(premiumSlot, false);
}

}  // namespace game
