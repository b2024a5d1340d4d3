/*
 * Declares the components behind the wheel's two paid offers, which share a shape: a mode that
 * picks ads or crystals, a price, and OnReward methods that take an ad's outcome. The next-spin
 * offer settles its mode and price once, from its scene and WheelId. The double-reward offer
 * settles them anew in each Init, which has to come before its other actions have any effect. Both
 * hold a subscription to resource changes that they reset when destroyed.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/content/records/WheelOfFortuneRecords.h"
#include "game/core/Config.h"

#include <cstdint>
#include <string>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game::WOF {

// The next-spin offer: one further spin for a rewarded ad, or for crystals
// when the premium wheel was bought from the map's shop.
class AdController final : public engine::Component {
public:
    // Seconds between an animated crystal change and the button's refresh.
    static constexpr double REFRESH_DELAY = 2.0;
    static constexpr double FADE_SECONDS = 0.5;

    engine::Ref<engine::GameObject> _debugAdPanel;
    engine::Ref<engine::Text> _counterText;
    engine::Ref<engine::Text> _underText;
    engine::Ref<engine::GameObject> _counterOneMoreButton;
    engine::Ref<engine::GameObject> _mobileContainer;
    engine::Ref<engine::GameObject> _pcContainer;
    engine::Ref<engine::Text> _premiumValueText;
    engine::Ref<engine::Image> _oneMoreButtonImage;
    std::string WatchAdId;
    // Compared with the tools wheel's id during setup; a later change does not alter the mode.
    std::string WheelId;

    void UpdateText(int32_t adCount);
    void WatchAd();
    // Gives the spin without checking any payment: crystals are taken in WatchAd beforehand.
    void OnRewardGranted();
    void OnRewardDeclined() {}
    void OnRewardUnavailable();
    void DebugGrant() { OnRewardGranted(); }
    void DebugDecline() { OnRewardDeclined(); }
    void DebugUnavailable() { OnRewardUnavailable(); }

    // Ads over a hidden-object scene and for the tools wheel, crystals otherwise.
    bool AdMode() const { return _onHOScene || _isToolsWof; }
    // Stays 0 in ad mode and before setup, and is -1 when the map has no price row.
    int32_t PremiumCost() const { return _premiumCost; }
    // A price the player can pay: set (at least 1) and held.
    bool CanPay() const;

    static engine::GameObject* BuildTemplate(engine::RectTransform* container,
                                             engine::RectTransform* watchAdButton);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Setup();
    void PrepareButton();
    void OnResourceChanged(Config::Resources resource, bool animate);

    bool _onHOScene = false;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    int32_t _premiumCost = 0;
    bool _isToolsWof = false;
    // Keeps setup to one run and holds back refreshes until mode and price are known.
    bool setUp_ = false;
    engine::Subscription resources_;
};

// The double-reward offer over a hidden-object scene: the prize just won paid
// again for a number of rewarded ads or for crystals.
class BonusAdController final : public engine::Component {
public:
    // Longer than the claim's delay and fade together (1.0 + 2.5 = 3.5), so a refresh started by
    // the claim comes after the offer has gone.
    static constexpr double REFRESH_DELAY = 3.875;
    static constexpr double CLAIM_DELAY = 1.0;
    static constexpr double FADE_SECONDS = 2.5;

    engine::Ref<engine::Image> _rewardImage;
    engine::Ref<engine::Text> _rewardAmountText;
    engine::Ref<engine::Text> _rewardAmountGlowText;
    engine::Ref<engine::Text> _adsCounterText;
    engine::Ref<engine::Button> _watchAdButton;
    engine::Ref<engine::Button> _claimButton;
    engine::Ref<engine::Button> _spendCurrencyButton;
    engine::Ref<engine::GameObject> _specialCurrencyPanel;
    engine::Ref<engine::Text> _premiumValueText;
    engine::Ref<engine::GameObject> _inactiveButton;
    engine::Ref<engine::Text> _inactiveValueText;
    engine::Ref<engine::GameObject> _debugAdPanel;
    // Passed on with the granted prize and used to pick the name an ad is reported under.
    std::string WheelId;

    // Does not switch the object on, so after a finished fade the caller has to show it.
    void Init(const WheelOfFortuneReward& reward);
    static bool CanBeVisible(const std::string& wheelOfFortuneId);
    void WatchAd();
    void SpendCurrency();
    // Pays at most once per Init; without a prize it does nothing.
    void Claim();
    void OnRewardGranted();
    void OnRewardDeclined() {}
    void OnRewardUnavailable();
    void DebugGrant() { OnRewardGranted(); }
    void DebugDecline() { OnRewardDeclined(); }
    void DebugUnavailable() { OnRewardUnavailable(); }

    bool AdMode() const { return _adMode; }
    int32_t AdsCounter() const { return _adsCounter; }
    int32_t PremiumCost() const { return _premiumCost; }
    bool Claimed() const { return claimed_; }

    static engine::GameObject* BuildTemplate(engine::RectTransform* container);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void PrepareNoAdMode();
    void OnResourceChanged(Config::Resources resource, bool animate);
    void FadeOut();

    // Ads still to be watched before the prize is paid; used in ad mode.
    int32_t _adsCounter = 0;
    WheelOfFortuneReward _reward;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    bool _adMode = false;
    int32_t _premiumCost = 0;
    // False until the first Init; until then presses, ad results and crystal changes are ignored.
    bool hasReward_ = false;
    bool claimed_ = false;
    engine::Subscription resources_;
};

}  // namespace game::WOF
