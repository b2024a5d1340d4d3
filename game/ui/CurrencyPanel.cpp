/*
 * Shows one resource amount and follows it for the life of the panel. Awake subscribes to changes,
 * Start draws the amount and OnDestroy drops the subscription. A change of another resource is
 * ignored; a matching one either redraws at once or starts a tween keyed to this panel. The
 * player's record stays the source of the number, and the tween moves only the text.
 */
#include "game/ui/CurrencyPanel.h"

#include "engine/anim/Tweens.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/save/PlayerManager.h"
#include "game/hidden_object/HOUIController.h"
#include "game/shop/ShopItem.h"
#include "game/ui/TopBarElements.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"

#include <fmt/format.h>
#include <cmath>

namespace game {

void CurrencyPanel::Awake() {
    if (EventManager* events = GameManager::EventManager.Get()) {
        resourceChanged_ = events->OnResourceChanged.Subscribe(
            [this](Config::Resources r, const std::string& sectorId, bool animate) {
                OnResourceChanged(r, sectorId, animate);
            });
    }
}

void CurrencyPanel::Start() {
    UpdateView();
}

void CurrencyPanel::OnDestroy() {
    resourceChanged_.Reset();
}

void CurrencyPanel::UpdateView() {
    const PlayerManager* player = GameManager::PlayerManager.Get();
    if (engine::Text* label = Label(); label != nullptr && player != nullptr) {
        label->SetText(fmt::format("{}", player->GetResource(resource_)));
    }
}

void CurrencyPanel::OnResourceChanged(Config::Resources resource, const std::string&,
                                      bool animateTopPanel) {
    if (resource != resource_) {
        return;
    }
    if (animateTopPanel) {
        UpdateViewWithAnimation(ANIMATION_TIME, ANIMATION_DELAY);
    } else {
        // A count still running, or waiting out its delay, would go on overwriting the text drawn
        // below.
        engine::Tweens::Kill(this);
        UpdateView();
    }
}

void CurrencyPanel::UpdateViewWithAnimation(float time, float delay) {
    const PlayerManager* player = GameManager::PlayerManager.Get();
    engine::Text* label = Label();
    if (player == nullptr || label == nullptr) {
        return;
    }
    // The count starts from what the player sees now, also mid-count.
    const float from = static_cast<float>(TopBarElements::ParseLeadingInt(label->text()));
    const auto to = static_cast<float>(player->GetResource(resource_));
    engine::Tweens::Kill(this);
    // A float holds every whole number only up to 16777216, so a larger amount can be slightly off
    // while it counts. The redraw on completion writes the exact integer, and takes in a balance
    // that moved meanwhile.
    engine::Tweens::Value(this, from, to, time, [this](float v) { SetValueText(v); })
        .SetDelay(delay)
        .OnComplete([this] { UpdateView(); });
}

void CurrencyPanel::SetValueText(float value) {
    if (engine::Text* label = Label()) {
        // Cuts the fraction, so 149.9 shows as 149 and a rising count does not reach its target
        // early.
        label->SetText(fmt::format("{}", static_cast<int64_t>(std::trunc(value))));
    }
}

void CurrencyPanel::OnIconTap() {
    WindowHelpers::PlaySound("button_click");
    if (UIController* ui = WindowHelpers::Ui()) {
        ui->ShowTopPanelInfoWindow(resource_);
    }
}

void CurrencyPanel::ShowMainShopWindow() {
    UIController* ui = GameManager::UIController.Get();
    // While a level-up window is on the stack the tap does nothing, not even the sound.
    if (ui != nullptr && ui->IsWindowStacked(WindowType::LevelUpWindow)) {
        return;
    }
    WindowHelpers::PlaySound("button_click");
    const auto tab = static_cast<int32_t>(resource_ == Config::Resources::SPECIAL_CURRENCY
                                              ? ShopItem::Category::SPECIAL_CURRENCY
                                              : ShopItem::Category::MAIN_CURRENCY);
    // The main controller comes first; the hidden-object one serves only when that slot is empty.
    if (ui != nullptr) {
        ui->ShowMainShopWindow(tab, -1);
    } else if (HOUIController* ho = GameManager::HOUIController.Get()) {
        ho->ShowMainShopWindow(tab, 0);
    } else {
        GameManager::LogEmptySlot("UIController", "ShowMainShopWindow");
    }
}

}  // namespace game
