#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/core/Config.h"
#include "game/shop/ui/MultiShopModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

struct GameParameters;
class WheelOfFortune;

// A main-shop row that is not a catalogue item: a free pack paid by watching
// a rewarded video, then cooling down for a while (coins, crystals, a special
// book), or a spin of a wheel of fortune paid by a video or by crystals.
class SpecialRewardShopSlot final : public engine::Component {
public:
    static constexpr const char* MAIN_CURRENCY_VIDEO_AD_TIME_ID = "MainCurrencyVideoAdTimeId";
    static constexpr const char* SPECIAL_CURRENCY_VIDEO_AD_TIME_ID =
        "SpecialCurrencyVideoAdTimeId";
    static constexpr const char* BOOKS_VIDEO_AD_TIME_ID = "rewardSpecialBookShopSlotVideoTime";
    static constexpr const char* SPECIAL_CURRENCY_WHEEL_OF_FORTUNE_AD =
        "special_currency_wheel_of_fortune_ad";
    static constexpr const char* TOOLS_WHEEL_OF_FORTUNE_AD = "tools_wheel_of_fortune_ad";

    engine::Ref<engine::Text> _titleText;
    engine::Ref<engine::Image> _resourceImage;
    engine::Ref<engine::Button> _watchAdButton;
    engine::Ref<engine::Text> _watchAdTitleText;
    engine::Ref<engine::Text> _watchAdValueText;
    engine::Ref<engine::Image> _watchAdImage;
    engine::Ref<engine::Button> _currencyButton;
    engine::Ref<engine::Text> _currencyPriceText;
    engine::Ref<engine::Image> _currencyImage;
    engine::Ref<engine::GameObject> _rewardContainer;
    engine::Ref<engine::Image> _rewardImage;
    engine::Ref<engine::Text> _rewardValueText;
    engine::Ref<engine::GameObject> _debugAdPanel;
    MultiShopModel::Type _type = MultiShopModel::Type::NONE;
    bool _adMode = false;
    int32_t _premiumCost = 0;
    engine::Ref<engine::Button> _slotButton;

    void Create(MultiShopModel::Type slotType, bool adMode);
    void GetReward();
    void OnRewardGranted();
    void OnRewardDeclined() {}
    void OnRewardUnavailable();
    void ShowReward(bool isBook, Config::Resources resource, int32_t value);
    void OnTimeTick(const std::string& id, int32_t seconds);
    void OnTimeEnd(const std::string& id);
    void OnWheelOfFortuneLoaded();
    void OnWheelOfFortuneReady();
    void OnWheelOfFortuneUnloaded();
    void DebugGrant() { OnRewardGranted(); }
    void DebugDecline() { OnRewardDeclined(); }
    void DebugUnavailable() { OnRewardUnavailable(); }

    // The row's cooldown timer id; empty for the wheel kinds.
    static const char* TimerId(MultiShopModel::Type type);
    static bool IsCooldownKind(MultiShopModel::Type type);
    static bool IsWheelKind(MultiShopModel::Type type);
    bool IsReady() const { return ready_; }

    // The row's layout under a list row; `small` is the tools tab's shorter variant.
    static SpecialRewardShopSlot* BuildTemplate(engine::RectTransform* row, bool small);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetReady();
    void SetCooling(int64_t seconds);
    // The cooldown kinds' grant: reports, a new cooldown, the reward and its animation.
    void GrantPack();
    void StartWheel();
    // The wheel this row spins; null (with a content error) when the map has none.
    const WheelOfFortune* FindWheel() const;
    const char* WheelAdId() const;
    int64_t RemainingCooldown() const;

    bool ready_ = false;
    std::vector<engine::Subscription> listeners_;
    // The loader's three events while this row's wheel is open.
    engine::Subscription wheelLoaded_;
    engine::Subscription wheelReady_;
    engine::Subscription wheelUnloaded_;
};

}  // namespace game
