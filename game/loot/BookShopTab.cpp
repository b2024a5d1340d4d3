/*
 * Picks the shop tab by whether the main shop tutorial is completed, and opens the shop window on
 * it.
 */
#include "game/loot/BookShopTab.h"

#include "game/core/GameManager.h"
#include "game/shop/ShopItem.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/ui/UIController.h"

namespace game {

int BookShopTab::Tab() {
    using C = ShopItem::Category;
    const NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    if (tutorial == nullptr) {
        GameManager::LogEmptySlot("NewTutorialManager", "IsTutorialCompleted");
    }
    // Without a tutorial manager the tour counts as not seen, so the shop opens on the coin tab.
    const bool toured = tutorial != nullptr && tutorial->IsTutorialCompleted(MAIN_SHOP_TUTORIAL);
    return static_cast<int>(toured ? C::BOOKS : C::MAIN_CURRENCY);
}

void BookShopTab::Open() {
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ShowMainShopWindow(Tab(), -1);
    } else {
        GameManager::LogEmptySlot("UIController", "ShowMainShopWindow");
    }
}

}  // namespace game
