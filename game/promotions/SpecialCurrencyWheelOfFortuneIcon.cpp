/*
 * Offers a wheel button in the promotion icon's place, shown or hidden according to whether a
 * special promotion is current at the moment of the check. Build makes an active holder carrying
 * the component, with the hidden button below it; Show then asks SpecialPromotionsManager and sets
 * the button either way. Awake subscribes to timer ends, so the end of the promotion's timer runs
 * Show again, and a click opens the main shop on the special currency category.
 */
#include "game/promotions/SpecialCurrencyWheelOfFortuneIcon.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/map/SectorWindowParts.h"
#include "game/promotions/SpecialPromotionsManager.h"
#include "game/shop/ShopItem.h"
#include "game/ui/UIController.h"

namespace game {

void SpecialCurrencyWheelOfFortuneIcon::Awake() {
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        end_ = timers->OnTimeEnd.Subscribe([this](const std::string& id) { OnTimeEnd(id); });
    } else {
        GameManager::LogEmptySlot("TimeManager", "OnTimeEnd");
    }
}

void SpecialCurrencyWheelOfFortuneIcon::OnDestroy() {
    // The subscription's lambda holds a bare this, so it has to be dropped before the component
    // goes.
    end_.Reset();
}

void SpecialCurrencyWheelOfFortuneIcon::Show() {
    if (!GameManager::UIController) {
        return;
    }
    const SpecialPromotionsManager* promotions = GameManager::SpecialPromotionsManager.Get();
    // There is no return here: a missing manager counts as no promotion, so the button is shown.
    if (promotions == nullptr) {
        GameManager::LogEmptySlot("SpecialPromotionsManager", "CurrentSpecialPromotion");
    }
    if (engine::GameObject* button = _button.Get()) {
        button->SetActive(promotions == nullptr || promotions->CurrentSpecialPromotion() == nullptr);
    }
}

void SpecialCurrencyWheelOfFortuneIcon::OnClick() {
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ShowMainShopWindow(static_cast<int32_t>(ShopItem::Category::SPECIAL_CURRENCY), -1);
    } else {
        GameManager::LogEmptySlot("UIController", "ShowMainShopWindow");
    }
}

void SpecialCurrencyWheelOfFortuneIcon::OnTimeEnd(const std::string& id) {
    if (id == SpecialPromotionsManager::SPECIAL_PROMOTION_ID) {
        // Asks again instead of just switching the button on, so a promotion that is still current
        // keeps it hidden.
        Show();
    }
}

SpecialCurrencyWheelOfFortuneIcon* SpecialCurrencyWheelOfFortuneIcon::Build(
    engine::Transform* panel) {
    using P = SectorWindowParts;
    engine::AwakeBatch batch;
    // The promotion icon's place.
    engine::RectTransform* holder =
        engine::RectTransform::Create("SpecialCurrencyWheelOfFortuneIcon", panel);
    holder->Place({0.5f, 1.0f}, {0.0f, 610.0f}, {150.0f, 150.0f});
    engine::Image* wheel = P::Picture("WheelButton", holder, {0.0f, 0.0f}, {150.0f, 150.0f},
                                      ResourceLoader::LoaderType::UI_ELEMENTS,
                                      "wheel_of_fortune_icon", {0.55f, 0.35f, 0.75f, 1.0f});
    wheel->preserveAspect = true;
    wheel->raycastTarget = true;
    auto* button = wheel->gameObject()->AddComponent<engine::Button>();
    auto* icon = holder->gameObject()->AddComponent<SpecialCurrencyWheelOfFortuneIcon>();
    icon->_button = engine::Ref<engine::GameObject>(wheel->gameObject());
    engine::Ref<SpecialCurrencyWheelOfFortuneIcon> self(icon);
    button->SetListener([self] {
        if (SpecialCurrencyWheelOfFortuneIcon* i = self.Get()) {
            i->OnClick();
        }
    });
    // Only the button is switched off. With the holder off as well, Show could activate the button
    // and it would still not be visible, being the child of an inactive object.
    wheel->gameObject()->SetActive(false);
    return icon;
}

}  // namespace game
