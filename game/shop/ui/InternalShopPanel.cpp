/*
 * Waits Delay (1.5 seconds) after Start, then asks UIController once to refresh the shop icon;
 * with no controller it logs the empty slot and does not retry.
 */
#include "game/shop/ui/InternalShopPanel.h"

#include "game/core/GameManager.h"
#include "game/ui/UIController.h"

namespace game {

void InternalShopPanel::Start() {
    StartRoutine(SetIconLater());
}

engine::Routine InternalShopPanel::SetIconLater() {
    co_await engine::Wait(Delay);
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->SetInternalShopIconVisibility();
    } else {
        GameManager::LogEmptySlot("UIController", "SetInternalShopIconVisibility");
    }
}

}  // namespace game
