/*
 * Refills one hint kind for a rewarded ad or for premium currency. OnEnable looks up the price and
 * paints the balance, cost and button; WatchAd then follows GameManager::HintForAd to an ad or to
 * a purchase made on the spot. A granted reward and a purchase meet in Grant, which reports,
 * passes the turn to the other way and resets the kind.
 */
#include "game/hint/HoAdPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/content/ResourceLoader.h"
#include "game/core/GameManager.h"
#include "game/save/PlayerManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/MonetizationSettings.h"
#include "game/services/OrvoManager.h"
#include "game/shop/ui/AdWindowHelpers.h"
#include "game/tools/DebugController.h"

#include <fmt/format.h>

namespace game {

namespace {

using R = Config::Resources;

// A missing player reads as a balance of 0, so any price above 0 is then out of reach.
int32_t PremiumCurrency() {
    if (const PlayerManager* player = GameManager::PlayerManager.Get()) {
        return player->GetResource(R::SPECIAL_CURRENCY);
    }
    GameManager::LogEmptySlot("PlayerManager", "GetResource");
    return 0;
}

// Each reporter is looked up on its own, so an empty slot for one still lets the other report. The
// call name is used only for the log.
template <typename Fn>
void ToBothReporters(const char* call, Fn&& fn) {
    if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
        fn(static_cast<AnalyticsReporter&>(*analytics));
    } else {
        GameManager::LogEmptySlot("AnalyticsManager", call);
    }
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        fn(static_cast<AnalyticsReporter&>(*orvo));
    } else {
        GameManager::LogEmptySlot("OrvoManager", call);
    }
}

void SetText(const engine::Ref<engine::Text>& text, int32_t value) {
    if (engine::Text* t = text.Get()) {
        t->SetText(fmt::format("{0}", value));
    }
}

}  // namespace

int32_t HoAdPlayer::Cost() const {
    return _monetizationParams ? _monetizationParams->SpecialCurrencyCost : 0;
}

void HoAdPlayer::OnEnable() {
    const int32_t have = PremiumCurrency();
    SetText(_specialCurrencyValueText, have);
    // Looked up on each enabling and kept, so WatchAd charges the same price that is painted here.
    _monetizationParams =
        MonetizationSettings::Find(GameManager::MapId, MonetizationParams::Type::BASIC_HINT);
    if (!_monetizationParams) {
        engine::Log::Error("content: map \"{}\" has no BASIC_HINT monetization row",
                           GameManager::MapId);
    }
    const int32_t cost = Cost();
    SetText(_costValueText, cost);
    const int32_t refill = HintManager::StartCount();
    SetText(_hintRefillValueShadowText, refill);
    SetText(_hintRefillValueText, refill);
    // An exact balance is enough: at a cost of 20, having 20 gives the blue button and 19 the grey
    // one.
    const bool affordable = have >= cost;
    if (engine::Image* image = _priceButtonImage.Get()) {
        if (AssetManager* assets = GameManager::AssetManager.Get()) {
            if (engine::SpritePtr s =
                    assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS,
                                      affordable ? "blue_button" : "grey_button")) {
                image->SetSprite(std::move(s));
            }
        }
    }
    if (engine::Button* premium = _premiumButton.Get()) {
        premium->SetInteractable(affordable);
    }
    if (engine::GameObject* debug = debugAdPanel.Get()) {
        debug->SetActive(DebugController::IsEnabled());
    }
}

void HoAdPlayer::WatchAd() {
    // HintForAd at the moment of the press decides the way, not which of the two buttons was
    // pressed.
    if (GameManager::HintForAd) {
        AdWindowHelpers::ShowRewardedAdTo(this);
        return;
    }
    if (!_monetizationParams) {
        // Without the price row nothing is sold.
        engine::Log::Error("content: no BASIC_HINT price; the refill is not sold");
        return;
    }
    // Read again because the balance may have changed since OnEnable painted the button.
    const int32_t have = PremiumCurrency();
    const int32_t cost = Cost();
    if (have < cost) {
        engine::Log::Debug("Not enough premium currency - {0}/{1}", have, cost);
        return;
    }
    // A missing player can get this far when the price is 0, because 0 < 0 is false in the balance
    // check above.
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        GameManager::LogEmptySlot("PlayerManager", "AddResource");
        return;
    }
    player->AddResource(R::SPECIAL_CURRENCY, -cost, std::string(), true, false, false);
    Grant(false);
    // Saved after both the payment and the refill, so this save does not fall between the two.
    player->SaveData();
}

void HoAdPlayer::OnRewardGranted() {
    Grant(true);
}

void HoAdPlayer::Grant(bool paidWithAd) {
    const std::string source = HINT_RESTORE;
    if (paidWithAd) {
        ToBothReporters("ReportWatchAd", [&](AnalyticsReporter& r) { r.ReportWatchAd(source); });
        // Only this reporter takes the completion call. An empty slot was already logged by
        // ToBothReporters, so it passes silently here.
        if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
            orvo->ReportRewardVideoComplete();
        }
    } else {
        ToBothReporters("ReportSpendSpecialCurrency",
                        [&](AnalyticsReporter& r) { r.ReportSpendSpecialCurrency(source); });
    }
    // The turn passes before the count changes, so every empty kind's panel
    // that refreshes on the change already offers the next way to pay.
    GameManager::HintForAd = !GameManager::HintForAd;
    if (HintManager* hints = GameManager::HintManager.Get()) {
        hints->ResetHint(hintType);
    } else {
        GameManager::LogEmptySlot("HintManager", "ResetHint");
    }
}

// Bypasses Grant, so nothing is reported as watched or spent and HintForAd keeps its value.
void HoAdPlayer::OnRewardUnavailable() {
    // No ad to show: the kind is refilled free and the next refill is an ad again.
    if (HintManager* hints = GameManager::HintManager.Get()) {
        hints->ResetHint(hintType);
    } else {
        GameManager::LogEmptySlot("HintManager", "ResetHint");
    }
}

// Takes the same path as a real reward, so it also sends the reports and passes the turn.
void HoAdPlayer::DebugGrant() {
    if (DebugController::IsEnabled()) {
        OnRewardGranted();
    }
}

void HoAdPlayer::DebugUnavailable() {
    if (DebugController::IsEnabled()) {
        OnRewardUnavailable();
    }
}

}  // namespace game
