/*
 * Runs the map button for the current special promotion, from its construction to its click. Build
 * makes the objects and leaves the button hidden; Awake subscribes to the shared timers, and Show
 * puts up the time left and makes the button visible. From then on the timer signals drive it: a
 * tick of the promotion's timer rewrites the counter and its end hides the button, while the
 * subscriptions stay in place for a later Show. The managers are looked up at each use, and a
 * missing one leads to a log entry or an early return.
 */
#include "game/promotions/GameSpecialPromotionIcon.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/map/SectorWindowParts.h"
#include "game/promotions/SpecialPromotionsManager.h"
#include "game/ui/UIController.h"

namespace game {

void GameSpecialPromotionIcon::Awake() {
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        // The lambdas capture a bare this, so the subscriptions must not outlive the component;
        // OnDestroy resets them for that reason.
        tick_ = timers->OnTimeTick.Subscribe(
            [this](const std::string& id, int32_t seconds) { OnTimeTick(id, seconds); });
        end_ = timers->OnTimeEnd.Subscribe([this](const std::string& id) { OnTimeEnd(id); });
    } else {
        GameManager::LogEmptySlot("TimeManager", "OnTimeTick");
    }
}

void GameSpecialPromotionIcon::Start() {
    engine::Image* image = _iconImage.Get();
    AssetManager* assets = GameManager::AssetManager.Get();
    if (assets == nullptr) {
        GameManager::LogEmptySlot("AssetManager", "GetSprite");
        return;
    }
    if (image != nullptr) {
        if (engine::SpritePtr sprite = assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS,
                                                         SPECIAL_PROMOTION_ICON)) {
            // Build tints the image orange; white removes that tint so that the sprite shows its
            // own colours. Without the sprite or the AssetManager the orange stays.
            image->SetSprite(std::move(sprite));
            image->SetColor(engine::Color::White());
        }
    }
}

void GameSpecialPromotionIcon::OnDestroy() {
    tick_.Reset();
    end_.Reset();
}

void GameSpecialPromotionIcon::Show() {
    const SpecialPromotionsManager* promotions = GameManager::SpecialPromotionsManager.Get();
    if (promotions == nullptr) {
        GameManager::LogEmptySlot("SpecialPromotionsManager", "CurrentSpecialPromotion");
        return;
    }
    if (promotions->CurrentSpecialPromotion() == nullptr || !GameManager::UIController) {
        return;
    }
    // Without a TimeManager the button still appears, with the text for 0 seconds on it.
    int32_t seconds = 0;
    if (const TimeManager* timers = GameManager::TimeManager.Get()) {
        seconds = timers->GetSeconds(SpecialPromotionsManager::SPECIAL_PROMOTION_ID);
    } else {
        GameManager::LogEmptySlot("TimeManager", "GetSeconds");
    }
    // Set before the activation, so that the time left over from an earlier showing is not seen.
    if (engine::Text* counter = _counterText.Get()) {
        counter->SetText(Helper::FormatTime(seconds));
    }
    gameObject()->SetActive(true);
}

void GameSpecialPromotionIcon::OnTimeTick(const std::string& id, int32_t seconds) {
    // The signal serves other timers as well, so the id decides whether this counter is meant.
    if (id != SpecialPromotionsManager::SPECIAL_PROMOTION_ID) {
        return;
    }
    if (engine::Text* counter = _counterText.Get()) {
        counter->SetText(Helper::FormatTime(seconds));
    }
}

void GameSpecialPromotionIcon::OnTimeEnd(const std::string& id) {
    if (id == SpecialPromotionsManager::SPECIAL_PROMOTION_ID) {
        gameObject()->SetActive(false);
    }
}

void GameSpecialPromotionIcon::OnClick() {
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ShowSpecialPromotionWindow();
    } else {
        GameManager::LogEmptySlot("UIController", "ShowSpecialPromotionWindow");
    }
}

GameSpecialPromotionIcon* GameSpecialPromotionIcon::Build(engine::Transform* panel) {
    using P = SectorWindowParts;
    engine::AwakeBatch batch;
    // Above the offer icon, clear of it and of the port button.
    engine::RectTransform* rt = engine::RectTransform::Create("GameSpecialPromotionIcon", panel);
    rt->Place({0.5f, 1.0f}, {0.0f, 610.0f}, {150.0f, 150.0f});
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->SetColor({0.95f, 0.62f, 0.18f, 1.0f});
    image->preserveAspect = true;
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    // The 52-high plate is centred 92 below the icon's middle, so it covers -66 to -118 and
    // overlaps the icon's lower edge at -75.
    engine::Image* plate = P::Picture("CounterPlate", rt, {0.0f, -92.0f}, {190.0f, 52.0f},
                                      ResourceLoader::LoaderType::UI_ELEMENTS, "button_red",
                                      {0.8f, 0.3f, 0.2f, 1.0f}, true);
    // The plate takes no clicks itself; the icon's image is the area that answers them.
    plate->raycastTarget = false;
    engine::Text* counter = P::Label("Counter", plate->transform(), {0.0f, 0.0f},
                                     {180.0f, 50.0f}, 32, P::WHITE);
    counter->SetBold(true);
    auto* icon = rt->gameObject()->AddComponent<GameSpecialPromotionIcon>();
    icon->_iconImage = engine::Ref<engine::Image>(image);
    icon->_counterText = engine::Ref<engine::Text>(counter);
    engine::Ref<GameSpecialPromotionIcon> self(icon);
    button->SetListener([self] {
        if (GameSpecialPromotionIcon* i = self.Get()) {
            i->OnClick();
        }
    });
    // Hidden until the map's start-up shows it; it listens from here on.
    rt->gameObject()->SetActive(false);
    return icon;
}

}  // namespace game
