/*
 * Holds the widgets, the bound day and the tap handlers of one calendar row. Create must fill the
 * row from a DailyModel before Claim, GetMore or the debug calls are used, and it may fill the
 * same row again later. The getters report what the last bind or animation left on the widgets and
 * change nothing themselves. Payment and saving stay with the managers; the private part only
 * keeps what is needed to draw the day and play its reward.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/content/ResourceLoader.h"
#include "game/rewards/daily/DailyModels.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AnimationClip;
class Animator;
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// One calendar row: a day collected, claimable today, or hidden ahead (bought
// with ads, one day after another).
class NewDailyRewardSlot final : public engine::Component {
public:
    static constexpr const char* EXTRA_DAILY_REWARD_SOURCE = "extra_daily_reward";
    static constexpr const char* EXTRA_DAILY_REWARD_NEXT_SET = "extra_daily_reward_next_set";
    // These two names serve both as the names of the clips built below and as the states the
    // animator is told to play, so the two uses have to agree.
    static constexpr const char* IDLE_STATE = "GiftBoxDailyAnimation";
    static constexpr const char* CLAIM_STATE = "GiftBoxDailyClaimAnimation";
    static constexpr const char* BLUE_BUTTON = "blue_button";
    static constexpr const char* GREY_BUTTON = "grey_button";
    // The lid's resting height. ClaimClip writes the same 30 as the first key of its lift, so
    // change both together or the lid jumps when a claim starts.
    static constexpr float BoxTopY = 30.0f;

    // The highest day whose get-more button was last built enabled; -1 each run.
    static inline int32_t _lastEnabledDay = -1;

    // Create leaves one of the three roots _collectedState, _hiddenState and _normalState active
    // and switches the other two off.
    engine::Ref<engine::GameObject> _collectedState;
    engine::Ref<engine::Image> _collectedIconImage;
    engine::Ref<engine::Text> _collectedValueText;
    engine::Ref<engine::Text> _collectedDayText;

    // This panel has no icon or value text, so a day ahead does not show what it will pay.
    engine::Ref<engine::GameObject> _hiddenState;
    engine::Ref<engine::Text> _hiddenDayText;
    engine::Ref<engine::Text> _hiddenDayRibbonText;
    engine::Ref<engine::GameObject> _hiddenTopPanel;
    engine::Ref<engine::GameObject> _hiddenTopPanelWithRibbon;
    engine::Ref<engine::Button> _hiddenGetMoreButton;
    engine::Ref<engine::Text> _hiddenGetMoreValueText;
    engine::Ref<engine::Image> _hiddenDailyBoxTopImage;
    engine::Ref<engine::Image> _hiddenDailyBoxTopGlowImage;
    engine::Ref<engine::Image> _hiddenDailyBoxBottomImage;

    engine::Ref<engine::GameObject> _normalState;
    engine::Ref<engine::Image> _normalIconImage;
    engine::Ref<engine::Text> _normalValueText;
    engine::Ref<engine::Text> _normalDayText;
    engine::Ref<engine::Text> _normalDayRibbonText;
    engine::Ref<engine::GameObject> _normalTopPanel;
    engine::Ref<engine::GameObject> _normalTopPanelWithRibbon;
    // Shown for the claim day only; a day opened with ads plays its animation on this panel
    // without the button.
    engine::Ref<engine::Button> _normalClaimButton;
    engine::Ref<engine::Animator> _normalStateAnimator;
    engine::Ref<engine::Image> _normalDailyBoxTopImage;
    engine::Ref<engine::Image> _normalDailyBoxTopGlowImage;
    engine::Ref<engine::Image> _normalDailyBoxBottomImage;

    // Create hides both of these at each bind.
    engine::Ref<engine::GameObject> _nextSetState;
    engine::Ref<engine::Button> _nextSetButton;

    // Names looked up in the DAILY_REWARD atlas. Create reads them when it dresses the box, so a
    // changed name shows from the next bind on.
    std::string _defaultDailyBoxTopSprite = "daily_box_top";
    std::string _defaultDailyBoxTopGlowSprite = "daily_box_glow";
    std::string _defaultDailyBoxBottomSprite = "daily_box_bottom";
    std::string _specialDailyBoxTopSprite = "daily_box_special_top";
    std::string _specialDailyBoxTopGlowSprite = "daily_box_special_glow";
    std::string _specialDailyBoxBottomSprite = "daily_box_special_bottom";

    // Debug buttons beside the get-more button, with the debug tools only.
    engine::Ref<engine::GameObject> _debugAdPanel;

    void Create(const DailyModel& model);
    void Claim();
    void GetMore();
    // Takes the same path as a finished ad, so it also reports the ad, counts it for the bound day
    // and can complete that day.
    void DebugGrant() { OnAdCompleted(_numberOfDay); }
    // Does nothing, like the empty second callback that GetMore passes along with the ad request.
    void DebugDecline() {}
    void DebugUnavailable() { OnAdUnavailable(); }

    // Counts from 0, one less than the number on screen.
    int32_t NumberOfDay() const { return _numberOfDay; }
    // Which of the three states shows: "collected", "normal", "hidden".
    std::string ShownState() const;
    // The get-more button as built: shown, enabled (blue), its amount text.
    bool GetMoreShown() const;
    // Kept from the last bind; false for collected days and for the claim day as well as for a day
    // ahead that is still locked.
    bool GetMoreEnabled() const;
    std::string GetMoreText() const;
    // True for day indexes 6, 13, 20 and so on, which read as days 7, 14 and 21.
    bool UsesSpecialBox() const { return special_; }
    bool ShowsRibbon() const { return _isLastDay; }
    // The icon's sprite name and amount text.
    const std::string& IconSprite() const { return iconSprite_; }
    std::string ValueText() const;

    static std::shared_ptr<engine::AnimationClip> IdleClip();
    static std::shared_ptr<engine::AnimationClip> ClaimClip();
    static engine::RectTransform* BuildRow(engine::RectTransform* content);

private:
    void OnAdCompleted(int32_t day);
    void OnAdUnavailable();
    void SetIcon(ResourceLoader::LoaderType atlas, const std::string& sprite, int32_t amount);
    void SetBoxSprites(bool special);
    void PlayClaimLook();
    // The reward's look once the claim's animation played; the reward itself
    // was paid and saved at the tap.
    engine::Routine ShowReward(DailyModel model);

    std::vector<SceneReward> _rewards;
    std::optional<DailyCollectionData> _collectionData;
    // The claim day as it stood at the bind. Claim compares against this copy, so the row needs a
    // new bind once the calendar moves on.
    int32_t _claimDay = 0;
    bool _isLastDay = false;
    int32_t _numberOfDay = 0;
    int32_t _collectionsAmount = 0;
    LootBoxType _bookType = LootBoxType::NONE;
    int32_t _booksAmount = 0;
    engine::Ref<ClaimRewardVideoBookPopup> _claimRewardBookPopup;
    std::string _flyingObjectId;
    int32_t _hintType = DailyRewardDay::HINT_NONE;
    int32_t _hintsAmount = 0;
    std::string _hintIconName;
    SceneReward _alternativeReward;
    std::string _alternativeRewardIcon;
    // The whole model as bound, kept beside the single fields because PlayClaimLook hands it to
    // ShowReward in one piece.
    DailyModel model_;
    std::string iconSprite_;
    bool special_ = false;
    bool getMoreEnabled_ = false;
};

}  // namespace game
