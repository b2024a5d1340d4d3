/*
 * Drives the panel that sells the missing units of the promoted collection. UpdateView brings in
 * the price, discount and time left. Ticks of the promotion's timer then refresh the time text
 * while the component is enabled, and Buy spends the price kept from the last UpdateView. No units
 * are granted here: that is left to the listeners of OnBuyCompleted.
 */
#include "game/progression/collections/CollectionPromotionViewer.h"

#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/map/MapServices.h"
#include "game/progression/collections/CollectionManager.h"
#include "game/save/PlayerManager.h"
#include "game/shop/ShopItem.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"

#include <cmath>
#include <string>

namespace game {

void CollectionPromotionViewer::OnEnable() {
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        tick_ = timers->OnTimeTick.Subscribe([this](const std::string& id, int32_t seconds) {
            // Every timer ticks through this one signal, so the id picks out the promotion's own.
            if (id == CollectionManager::CollectionPromotionId) {
                UpdateTime(seconds);
            }
        });
    } else {
        GameManager::LogEmptySlot("TimeManager", "OnTimeTick");
    }
}

void CollectionPromotionViewer::OnDisable() {
    tick_.Reset();
}

void CollectionPromotionViewer::UpdateView(int32_t price, float discount, int32_t time) {
    _price = price;
    if (engine::Text* text = _priceText.Get()) {
        text->SetText(std::to_string(price));
        WindowHelpers::FitText(text, PRICE_FONT_SIZE, MIN_FONT_SIZE);
    }
    if (engine::Text* text = _discountText.Get()) {
        // Rounded, not cut: 0.29f times 100 is about 28.9999992, which a bare cast would show as
        // 28%.
        const auto percent =
            static_cast<int64_t>(std::nearbyint(static_cast<double>(discount) * 100.0));
        text->SetText(std::to_string(percent) + "%");
    }
    UpdateTime(time);
}

void CollectionPromotionViewer::UpdateTime(int32_t seconds) {
    if (engine::Text* text = _timeText.Get()) {
        text->SetText(Helper::FormatTime(seconds));
    }
}

void CollectionPromotionViewer::Buy() {
    PlayerManager* player = MapServices::Player("GetResource");
    if (player == nullptr) {
        return;
    }
    const int32_t have = player->GetResource(Config::Resources::SPECIAL_CURRENCY);
    // With a price of 120 and 50 held, the shop opens for the missing 70 and nothing is spent; an
    // exact balance goes through.
    if (have < _price) {
        if (UIController* ui = MapServices::Ui("ShowMainShopWindow")) {
            ui->ShowMainShopWindow(static_cast<int32_t>(ShopItem::Category::SPECIAL_CURRENCY),
                                   _price - have);
        }
        return;
    }
    // Paid before the signal, so a listener that saves the player writes the reduced balance.
    player->AddResource(Config::Resources::SPECIAL_CURRENCY, -_price, std::string(), true, false,
                        true);
    OnBuyCompleted();
}

}  // namespace game
