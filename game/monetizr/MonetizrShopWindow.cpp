/*
 * Opens the shop in two steps, because its rows appear after a delay. Show sets up the top panel,
 * copies the items into rows, subscribes to the list's signal and requests the delayed fill. When
 * the signal comes, OnItemsAdded picks the scroll position from slotIndex. Hide undoes the top
 * panel and drops the subscription.
 */
#include "game/monetizr/MonetizrShopWindow.h"

#include "engine/core/GameObject.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/monetizr/MonetizrManager.h"
#include "game/monetizr/MonetizrShopScrollView.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"

#include <vector>

namespace game {

void MonetizrShopWindow::Show() {
    BaseWindow::Show();
    gameObject()->SetActive(true);
    if (UIController* ui = GameManager::UIController.Get()) {
        using R = Config::Resources;
        ui->SetupTopPanel(
            {R::MAIN_CURRENCY, R::SPECIAL_CURRENCY, R::STARS, R::ENERGY, R::PRESTIGE});
        ui->SetTopPanelButtonsVisibility(false, true);
    } else {
        GameManager::LogEmptySlot("UIController", "SetupTopPanel");
    }

    std::vector<MonetizrShopModel> rows;
    if (MonetizrManager* monetizr = GameManager::MonetizrManager.Get()) {
        for (const MonetizrItem& item : monetizr->GetMonetizrItems()) {
            rows.push_back({item});
        }
    } else {
        GameManager::LogEmptySlot("MonetizrManager", "GetMonetizrItems");
    }
    MonetizrShopScrollView* list = monetizrShopScrollView.Get();
    if (rows.empty() || list == nullptr) {
        return;
    }
    engine::Ref<MonetizrShopWindow> self(this);
    // Subscribing comes before SetItems so that the signal for this fill cannot be missed.
    itemsAdded_ = list->OnItemsAdded.Subscribe([self] {
        if (MonetizrShopWindow* w = self.Get()) {
            w->OnItemsAdded();
        }
    });
    list->SetItems(std::move(rows), true);
}

void MonetizrShopWindow::OnItemsAdded() {
    // One signal is enough per opening; later fills must not move the scroll again.
    itemsAdded_.Reset();
    MonetizrShopScrollView* list = monetizrShopScrollView.Get();
    if (list == nullptr) {
        return;
    }
    if (slotIndex == -1) {
        list->JumpTo(0);
        return;
    }
    list->ScrollToWithAnimation(slotIndex);
    // The target is used once: with 4 the list scrolls to row 4, and the next opening falls back
    // to row 0.
    slotIndex = -1;
}

void MonetizrShopWindow::Hide() {
    BaseWindow::Hide();
    // Hiding during the fill delay leaves no subscription to scroll a hidden window.
    itemsAdded_.Reset();
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ResetTopPanel();
    }
    gameObject()->SetActive(false);
}

void MonetizrShopWindow::Close() {
    BaseWindow::Close();
    WindowHelpers::PlaySound("button_close");
    WindowHelpers::RemoveWindow();
}

}  // namespace game
