/*
 * Keeps an offer icon and its countdown in step with the active special offers. ShowSpecialOffer
 * is the one place that decides: without an offer the icon hides itself, otherwise it writes the
 * time left, makes sure it listens to the timer and shows itself. Awake runs it once and again on
 * each offer start or end, while ticks in between only rewrite the text. Tapping the icon opens
 * the offer window.
 */
#include "game/offers/GameSpecialOfferIcon.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/core/Common.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/map/SectorWindowParts.h"
#include "game/offers/SpecialOffersManager.h"
#include "game/ui/UIController.h"

#include <algorithm>

namespace game {

void GameSpecialOfferIcon::Awake() {
    if (SpecialOffersManager* offers = GameManager::SpecialOffersManager.Get()) {
        start_ = offers->OnSpecialOfferStart.Subscribe(
            [this](const SpecialOffer&) { ShowSpecialOffer(); });
        end_ = offers->OnSpecialOfferEnd.Subscribe([this](const SpecialOffer&) {
            // The old countdown is dropped first; if another offer is still active,
            // ShowSpecialOffer subscribes afresh, and if not, no tick remains for a hidden icon.
            tick_.Reset();
            ShowSpecialOffer();
        });
    } else {
        GameManager::LogEmptySlot("SpecialOffersManager", "OnSpecialOfferStart");
    }
    ShowSpecialOffer();
}

void GameSpecialOfferIcon::Start() {
    engine::Image* image = _iconImage.Get();
    AssetManager* assets = GameManager::AssetManager.Get();
    if (image != nullptr && assets != nullptr) {
        if (engine::SpritePtr sprite =
                assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS, SPECIAL_OFFER_ICON)) {
            // Only a found sprite replaces the look given by Build. White leaves the sprite's own
            // colours unchanged, while without a sprite the coloured square stays visible.
            image->SetSprite(std::move(sprite));
            image->SetColor(engine::Color::White());
        }
    } else if (assets == nullptr) {
        GameManager::LogEmptySlot("AssetManager", "GetSprite");
    }
}

// The handlers capture a plain this pointer, so they must be gone before the icon is.
void GameSpecialOfferIcon::OnDestroy() {
    start_.Reset();
    end_.Reset();
    tick_.Reset();
}

void GameSpecialOfferIcon::ShowSpecialOffer() {
    SpecialOffersManager* offers = GameManager::SpecialOffersManager.Get();
    std::shared_ptr<SpecialOffer> offer =
        offers != nullptr ? offers->GetShortestActiveSpecialOffer() : nullptr;
    if (!offer) {
        // The start and end subscriptions stay in place while hidden, which is how a later offer
        // brings the icon back.
        gameObject()->SetActive(false);
        return;
    }
    // Clamped because the end may already have passed: an end of 5000 gives 90 at 4910, and 0
    // rather than -12 at 5012.
    const int64_t left = std::max<int64_t>(0, offer->Args->EndTimestamp - Common::UTCNowTimestamp());
    if (engine::Text* counter = _counterText.Get()) {
        counter->SetText(Helper::FormatTime(left));
    }
    // This method runs many times over the icon's life; the check keeps the existing subscription
    // instead of making a new one.
    if (!tick_.Active()) {
        if (TimeManager* timers = GameManager::TimeManager.Get()) {
            tick_ = timers->OnTimeTick.Subscribe(
                [this](const std::string& id, int32_t seconds) { OnTimeTick(id, seconds); });
        } else {
            GameManager::LogEmptySlot("TimeManager", "OnTimeTick");
        }
    }
    gameObject()->SetActive(true);
}

void GameSpecialOfferIcon::OnTimeTick(const std::string& id, int32_t seconds) {
    // The signal carries ticks of other timers as well, told apart by id.
    if (id != SpecialOffersManager::SPECIAL_OFFER_FINISH_EVENT_ID) {
        return;
    }
    if (engine::Text* counter = _counterText.Get()) {
        counter->SetText(Helper::FormatTime(seconds));
    }
}

void GameSpecialOfferIcon::ShowSpecialOfferWindow() {
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ShowSpecialOfferWindow();
    } else {
        GameManager::LogEmptySlot("UIController", "ShowSpecialOfferWindow");
    }
}

GameSpecialOfferIcon* GameSpecialOfferIcon::Build(engine::Transform* panel) {
    using P = SectorWindowParts;
    // The batch covers the whole build: Awake and Start use the image and counter references,
    // which are assigned only after the component has been added.
    engine::AwakeBatch batch;
    // Above the panel's own button, clear of the bottom bar.
    engine::RectTransform* rt = engine::RectTransform::Create("GameSpecialOfferIcon", panel);
    rt->Place({0.5f, 1.0f}, {0.0f, 190.0f}, {150.0f, 150.0f});
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->SetColor({0.82f, 0.29f, 0.42f, 1.0f});
    image->preserveAspect = true;
    auto* button = rt->gameObject()->AddComponent<engine::Button>();
    // The plate is centred 92 below the icon's centre and 52 high, so its top at -66 overlaps the
    // icon's lower edge at -75 by 9.
    engine::Image* plate =
        P::Picture("CounterPlate", rt, {0.0f, -92.0f}, {190.0f, 52.0f},
                   ResourceLoader::LoaderType::UI_ELEMENTS, "button_red",
                   {0.8f, 0.3f, 0.2f, 1.0f}, true);
    engine::Text* counter = P::Label("Counter", plate->transform(), {0.0f, 0.0f},
                                     {180.0f, 50.0f}, 32, P::WHITE);
    counter->SetBold(true);
    auto* icon = rt->gameObject()->AddComponent<GameSpecialOfferIcon>();
    icon->_iconImage = engine::Ref<engine::Image>(image);
    icon->_counterText = engine::Ref<engine::Text>(counter);
    engine::Ref<GameSpecialOfferIcon> self(icon);
    button->SetListener([self] {
        if (GameSpecialOfferIcon* i = self.Get()) {
            i->ShowSpecialOfferWindow();
        }
    });
    return icon;
}

}  // namespace game
