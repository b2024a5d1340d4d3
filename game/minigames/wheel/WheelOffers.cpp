/*
 * Runs two offers of the wheel, a further spin and a second payout of the prize, each paid for
 * with rewarded ads or crystals. A press checks the mode and the price, and both ways of paying
 * then meet in one method that hands over the goods: OnRewardGranted for the spin, Claim for the
 * prize. Both controllers listen for crystal changes and refresh their price buttons, later when
 * the change is animated. Managers are looked up in GameManager's slots at each use, and an empty
 * slot is skipped or logged.
 */
#include "game/minigames/wheel/WheelOffers.h"

#include "engine/anim/Tweens.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/content/AssetManager.h"
#include "game/content/ContentManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/minigames/wheel/GameController.h"
#include "game/minigames/wheel/WheelSession.h"
#include "game/minigames/wheel/WheelWindows.h"
#include "game/save/PlayerManager.h"
#include "game/services/OrvoManager.h"
#include "game/shop/ui/AdWindowHelpers.h"
#include "game/tools/DebugController.h"

namespace game::WOF {
namespace {

using R = Config::Resources;

// Away from a hidden-object scene, this is the one wheel id that puts the next-spin offer in ad
// mode.
constexpr const char* kToolsWheel = "wof_tools_shop";
constexpr const char* kNextGameSource = "wof_next_game";
constexpr const char* kDoubleRewardSource = "wof_additional_reward";
// The double reward reports each watched ad under one of these two names, depending on whether the
// wheel is the map's special-currency one.
constexpr const char* kPremiumBonusSource = "special_currency_wheel_of_fortune_bonus_ad";
constexpr const char* kHoBonusSource = "ho_wheel_of_fortune_bonus_ad";

void Play(std::string_view sound) {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(sound);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
}

// Without a player the balance reads 0, so no price of 1 or more can be met and the charging code
// is not reached.
int32_t Crystals() {
    const PlayerManager* player = GameManager::PlayerManager.Get();
    return player != nullptr ? player->GetResource(R::SPECIAL_CURRENCY) : 0;
}

// Null means the map has no such row. Callers then keep a price of -1, which the price checks turn
// down.
const MonetizationParams* Params(MonetizationParams::Type type) {
    const ContentManager* content = GameManager::ContentManager.Get();
    const MonetizationParams* p =
        content != nullptr ? content->GetMonetizationParams(GameManager::MapId, type) : nullptr;
    if (p == nullptr) {
        engine::Log::Error("content: map \"{}\" has no monetization row of type {}",
                           GameManager::MapId, static_cast<int>(type));
    }
    return p;
}

// Points into the map's feature record. It is null without content or a feature, so callers bring
// their own default.
const GameParameters* MapParams() {
    const ContentManager* content = GameManager::ContentManager.Get();
    const AdditionalFeature* feature =
        content != nullptr ? content->GetAdditionalFeature(GameManager::MapId) : nullptr;
    return feature != nullptr ? &feature->gameParameters : nullptr;
}

// An unset price (below 1) would pay the player instead of charging them.
bool ValidPrice(int32_t price, const char* offer) {
    // The charge is booked as -price, so a price of -1 would add 1 crystal. A price of 0 is
    // refused as well.
    if (price >= 1) {
        return true;
    }
    engine::Log::Error("content: map \"{}\" prices the wheel's {} at {}; the paid button stays off",
                       GameManager::MapId, offer, price);
    return false;
}

void SetText(engine::Text* label, const std::string& text) {
    if (label != nullptr) {
        label->SetText(text);
    }
}

void SetActive(engine::GameObject* go, bool on) {
    if (go != nullptr) {
        go->SetActive(on);
    }
}

void SetActive(engine::Component* c, bool on) {
    if (c != nullptr) {
        c->gameObject()->SetActive(on);
    }
}

// Does not check the balance; callers compare the price with Crystals() first.
void TakeCrystals(int32_t price, bool save) {
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        player->AddResource(R::SPECIAL_CURRENCY, -price, {}, true, save, true);
    } else {
        GameManager::LogEmptySlot("PlayerManager", "AddResource");
    }
}

void ShowNoAdWindow() {
    MinigameManager* manager = MinigameManager::Instance.Get();
    if (WindowManager* windows = manager != nullptr ? manager->WindowManager() : nullptr) {
        windows->ShowNoAdWindow();
    } else {
        GameManager::LogEmptySlot("MinigameManager.WindowManager", "ShowNoAdWindow");
    }
}

// Shows the object and fades its group out, hiding it at the end.
void FadeOutAndHide(engine::CanvasGroup* group, double delay, double seconds) {
    if (group == nullptr) {
        return;
    }
    // The steps below can run after this call has returned, so they test this reference before
    // touching the object or its group, which goes away with it.
    engine::Ref<engine::GameObject> go(group->gameObject());
    // The waiting time and the fade are both tied to the group, so this drops an earlier fade at
    // either stage and two never pull at the same alpha.
    engine::Tweens::Kill(group);
    auto fade = [group, go, seconds] {
        if (!go) {
            return;
        }
        // The object may have been hidden or half faded by now, so the fade starts from a known
        // state.
        go->SetActive(true);
        group->alpha = 1.0f;
        engine::UiTweens::Alpha(group, 0.0f, seconds).OnComplete([go] {
            if (go) {
                go->SetActive(false);
            }
        });
    };
    if (delay <= 0.0) {
        fade();
    } else {
        engine::Tweens::DelayedCall(group, delay, fade);
    }
}

}  // namespace

// ---- next spin ----

void AdController::Awake() {
    // An empty UIController slot stands for a hidden-object scene. It is read once, so the answer
    // holds for the component's life.
    _onHOScene = !GameManager::UIController;
    _canvasGroup =
        engine::Ref<engine::CanvasGroup>(gameObject()->GetComponent<engine::CanvasGroup>());
    if (EventManager* events = GameManager::EventManager.Get()) {
        engine::Ref<AdController> self(this);
        resources_ = events->OnResourceChanged.Subscribe(
            [self](Config::Resources r, const std::string&, bool animate) {
                if (self) {
                    self->OnResourceChanged(r, animate);
                }
            });
    } else {
        GameManager::LogEmptySlot("EventManager", "OnResourceChanged");
    }
    SetActive(_debugAdPanel.Get(), DebugController::IsEnabled());
}

void AdController::Start() {
    Setup();
}

void AdController::Setup() {
    if (setUp_) {
        return;
    }
    // Start and WatchAd both call this and only the first call has an effect, so WheelId must be
    // set before then.
    setUp_ = true;
    SetActive(_counterOneMoreButton.Get(), true);
    _isToolsWof = WheelId == kToolsWheel;
    if (AdMode()) {
        SetActive(_mobileContainer.Get(), true);
        SetActive(_pcContainer.Get(), false);
        // Ad mode reads no price: _premiumCost stays 0 and CanPay() stays false.
        return;
    }
    SetActive(_mobileContainer.Get(), false);
    SetActive(_pcContainer.Get(), true);
    SetActive(_underText.Get(), false);
    const MonetizationParams* p = Params(MonetizationParams::Type::WOF_NEXT_GAME);
    _premiumCost = p != nullptr ? p->SpecialCurrencyCost : -1;
    // Called for its log entry alone. A bad price stays in _premiumCost, where CanPay and WatchAd
    // reject it.
    ValidPrice(_premiumCost, "next spin");
    SetText(_premiumValueText.Get(), std::to_string(_premiumCost));
    PrepareButton();
}

void AdController::OnEnable() {
    // The balance may have changed while the offer was off. Before Setup neither mode nor price is
    // known, so the first refresh is left to it.
    if (setUp_ && !AdMode()) {
        PrepareButton();
    }
}

void AdController::OnDestroy() {
    resources_.Reset();
    engine::Tweens::Kill(this);
}

bool AdController::CanPay() const {
    // The price test is needed because even a balance of 0 would cover a price of 0 or -1.
    return _premiumCost >= 1 && Crystals() >= _premiumCost;
}

// Changes only the picture and leaves the old one if the sprite is not found. The button itself is
// not disabled here, so WatchAd checks the balance again.
void AdController::PrepareButton() {
    engine::Image* image = _oneMoreButtonImage.Get();
    const AssetManager* assets = GameManager::AssetManager.Get();
    if (image == nullptr || assets == nullptr) {
        return;
    }
    if (engine::SpritePtr s = assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS,
                                                CanPay() ? "blue_button" : "grey_button")) {
        image->SetSprite(std::move(s));
    }
}

void AdController::OnResourceChanged(Config::Resources resource, bool animate) {
    if (resource != R::SPECIAL_CURRENCY || !setUp_ || AdMode()) {
        return;
    }
    if (!animate) {
        PrepareButton();
        return;
    }
    engine::Ref<AdController> self(this);
    // An animated change refreshes the button 2 seconds later. PrepareButton reads the balance
    // when it runs, so several waiting calls all end on the current state.
    engine::Tweens::DelayedCall(this, REFRESH_DELAY, [self] {
        if (self) {
            self->PrepareButton();
        }
    });
}

void AdController::UpdateText(int32_t adCount) {
    SetText(_counterText.Get(), "x" + std::to_string(adCount));
}

void AdController::WatchAd() {
    Play("button_click");
    // A call can come before Start, and the choice below needs the mode and the price.
    Setup();
    if (AdMode()) {
        AdWindowHelpers::ShowRewardedAdTo(this);
        return;
    }
    if (_premiumCost < 1) {
        ValidPrice(_premiumCost, "next spin");
        return;
    }
    if (Crystals() < _premiumCost) {
        return;
    }
    // Charged first, with the save flag set, and only then granted. OnRewardGranted is shared with
    // the ad path, which is why it asks for the mode again.
    TakeCrystals(_premiumCost, true);
    AdWindowHelpers::ReportSpendSpecialCurrency(kNextGameSource);
    OnRewardGranted();
}

void AdController::OnRewardGranted() {
    const bool adMode = AdMode();
    if (adMode) {
        AdWindowHelpers::ReportWatchAd(WatchAdId, WatchAdId);
    }
    if (MinigameManager* manager = MinigameManager::Instance.Get()) {
        manager->Recreate();
    } else {
        GameManager::LogEmptySlot("MinigameManager", "Recreate");
    }
    // After a crystal purchase the offer fades away at once; in ad mode it stays as it is.
    if (!adMode) {
        FadeOutAndHide(_canvasGroup.Get(), 0.0, FADE_SECONDS);
    }
}

void AdController::OnRewardUnavailable() {
    ShowNoAdWindow();
}

// ---- double reward ----

void BonusAdController::Awake() {
    _canvasGroup =
        engine::Ref<engine::CanvasGroup>(gameObject()->GetComponent<engine::CanvasGroup>());
    if (EventManager* events = GameManager::EventManager.Get()) {
        engine::Ref<BonusAdController> self(this);
        resources_ = events->OnResourceChanged.Subscribe(
            [self](Config::Resources r, const std::string&, bool animate) {
                if (self) {
                    self->OnResourceChanged(r, animate);
                }
            });
    }
    SetActive(_debugAdPanel.Get(), DebugController::IsEnabled());
}

void BonusAdController::OnDestroy() {
    resources_.Reset();
    engine::Tweens::Kill(this);
    // The claim's fade is tied to the group and not to this component, so the kill above does not
    // reach it.
    if (_canvasGroup) {
        engine::Tweens::Kill(_canvasGroup.Get());
    }
}

bool BonusAdController::CanBeVisible(const std::string& /*wheelOfFortuneId*/) {
    // The same test that sets _onHOScene in AdController; the wheel's id plays no part.
    return !GameManager::UIController;
}

void BonusAdController::Init(const WheelOfFortuneReward& reward) {
    // Keeps a copy, as Claim pays it out later. Resetting both flags opens the offer again for a
    // new prize, and must come before PrepareNoAdMode, which reads claimed_.
    _reward = reward;
    hasReward_ = true;
    claimed_ = false;
    if (engine::CanvasGroup* group = gameObject()->GetComponent<engine::CanvasGroup>()) {
        // A fade of the last prize's claim must not hide this one.
        engine::Tweens::Kill(group);
        group->alpha = 1.0f;
    }
    if (engine::Image* image = _rewardImage.Get()) {
        if (const AssetManager* assets = GameManager::AssetManager.Get()) {
            image->SetSprite(
                assets->GetSprite(ResourceLoader::LoaderType::WHEEL_OF_FORTUNE, reward.Image));
        }
    }
    const std::string amount = "+" + std::to_string(reward.Amount);
    SetText(_rewardAmountText.Get(), amount);
    SetText(_rewardAmountGlowText.Get(), amount);
    const MonetizationParams* p = Params(MonetizationParams::Type::WOF_DOUBLE_REWARD);
    // Without a row the offer falls back to crystals at -1, which shows the inactive button.
    _adMode = p != nullptr && p->UseAds;
    _premiumCost = p != nullptr ? p->SpecialCurrencyCost : -1;
    if (!_adMode) {
        PrepareNoAdMode();
        return;
    }
    SetActive(_specialCurrencyPanel.Get(), false);
    SetActive(_spendCurrencyButton.Get(), false);
    SetActive(_inactiveButton.Get(), false);
    const GameParameters* gp = MapParams();
    // The number of ads comes from the map's feature and is 1 without it.
    _adsCounter = gp != nullptr ? gp->wheelOfFortuneBonusAds : 1;
    SetText(_adsCounterText.Get(), "x" + std::to_string(_adsCounter));
    SetActive(_watchAdButton.Get(), true);
    // Neither mode shows this button: Claim follows by itself from the last ad or the payment.
    SetActive(_claimButton.Get(), false);
}

void BonusAdController::PrepareNoAdMode() {
    SetActive(_watchAdButton.Get(), false);
    SetActive(_claimButton.Get(), false);
    const std::string price = std::to_string(_premiumCost);
    SetText(_premiumValueText.Get(), price);
    SetText(_inactiveValueText.Get(), price);
    const bool valid = ValidPrice(_premiumCost, "double reward");
    // Until the claim exactly one of the two price buttons shows. At a price of 30, a balance of
    // 30 shows the spend button and 29 the inactive one; a bad price counts as not affordable.
    // After the claim both stay hidden, however often this runs.
    const bool affordable = valid && Crystals() >= _premiumCost;
    SetActive(_spendCurrencyButton.Get(), affordable && !claimed_);
    SetActive(_inactiveButton.Get(), !affordable && !claimed_);
    SetActive(_specialCurrencyPanel.Get(), true);
}

void BonusAdController::OnResourceChanged(Config::Resources resource, bool animate) {
    if (resource != R::SPECIAL_CURRENCY || !hasReward_ || _adMode) {
        return;
    }
    if (!animate) {
        PrepareNoAdMode();
        return;
    }
    engine::Ref<BonusAdController> self(this);
    engine::Tweens::DelayedCall(this, REFRESH_DELAY, [self] {
        // Init may have switched to ads for another prize during the wait, and the crystal buttons
        // must not come back then.
        if (self && !self->_adMode) {
            self->PrepareNoAdMode();
        }
    });
}

void BonusAdController::WatchAd() {
    if (!hasReward_ || claimed_) {
        return;
    }
    AdWindowHelpers::ShowRewardedAdTo(this);
}

void BonusAdController::OnRewardGranted() {
    // An ad that ends after the claim is neither reported nor counted.
    if (!hasReward_ || claimed_) {
        return;
    }
    const GameParameters* gp = MapParams();
    const bool premiumWheel = gp != nullptr && WheelId == gp->wheelOfFortuneSpecialCurrencyId;
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        orvo->ReportWatchAd(premiumWheel ? kPremiumBonusSource : kHoBonusSource);
        orvo->ReportRewardVideoComplete();
    } else {
        GameManager::LogEmptySlot("OrvoManager", "ReportWatchAd");
    }
    // Each ad takes one off the count and the last one claims. From 2, the first ad leaves "x1"
    // and the button; the second leaves "x0", hides it and pays out. A count that starts at 0
    // still takes one ad.
    _adsCounter -= 1;
    SetText(_adsCounterText.Get(), "x" + std::to_string(_adsCounter));
    SetActive(_watchAdButton.Get(), _adsCounter > 0);
    if (_adsCounter <= 0) {
        Claim();
    }
}

void BonusAdController::OnRewardUnavailable() {
    ShowNoAdWindow();
}

void BonusAdController::SpendCurrency() {
    if (!hasReward_ || claimed_) {
        return;
    }
    if (_premiumCost < 1) {
        ValidPrice(_premiumCost, "double reward");
        return;
    }
    if (Crystals() < _premiumCost) {
        return;
    }
    // Hidden before the charge, so the button cannot be pressed again while the payment goes
    // through.
    SetActive(_spendCurrencyButton.Get(), false);
    // Unlike the next spin this passes false for the save flag; the prize is granted right after
    // it.
    TakeCrystals(_premiumCost, false);
    Claim();
    AdWindowHelpers::ReportSpendSpecialCurrency(kDoubleRewardSource);
}

void BonusAdController::Claim() {
    if (!hasReward_ || claimed_) {
        return;
    }
    // Set before the grant, so a second call pays nothing and a button refresh set off by the
    // grant keeps the price buttons hidden.
    claimed_ = true;
    GameController::GrantReward(_reward, WheelId);
    FadeOut();
}

void BonusAdController::FadeOut() {
    // The offer stays for 1 second and fades for 2.5, so it is hidden 3.5 seconds after the claim
    // unless Init stops it for a new prize.
    FadeOutAndHide(gameObject()->GetComponent<engine::CanvasGroup>(), CLAIM_DELAY, FADE_SECONDS);
}

}  // namespace game::WOF
