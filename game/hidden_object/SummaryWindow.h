/*
 * Holds the widgets, timing state and button handlers of one results screen. BuildTemplate makes
 * the object tree, binds widget references and hooks clip events and buttons to the methods below.
 * The animator drives the sequence: its clips raise named events, and those call the handlers for
 * stars, score and rewards. The buttons work on currentLoc and on the replay price kept in
 * energyRequiredResource, so the location has to be set before SetUpButtons runs. The button code
 * skips a widget reference that is null instead of treating it as an error.
 */
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/content/records/LocationRecords.h"
#include "game/content/records/SceneRecords.h"
#include "game/hidden_object/RewardObject.h"
#include "game/hidden_object/ScoreComponentData.h"
#include "game/hidden_object/ScoreData.h"
#include "game/hidden_object/StarAnimationData.h"
#include "game/ui/BaseWindow.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class Text;
class Transform;
struct Finger;
}  // namespace engine

namespace game {

class HOEnergyPanel;
class NewRecordPopup;
class SpecialItemPopup;
class StarSlot;
class SummaryRewardSlot;
class WheelOfFortuneReward;

// The result of a finished play, told as a timed sequence: the special
// object, the stars as they were, the score counted up from its parts, a new
// record, the stars as they are now, the rewards. A tap skips to the end.
// Its buttons play the location again or return to the map.
class SummaryWindow final : public BaseWindow {
public:
    static constexpr const char* SpecialItemPopupAnimationCompleted =
        "SpecialItemPopupAnimationCompletedEvent";
    static constexpr const char* NewRecordPopupAnimationCompleted =
        "NewRecordPopupAnimationCompletedEvent";
    static constexpr const char* ClaimBookPopupAnimationCompleted =
        "ClaimBookPopupAnimationCompletedEvent";
    // Id of the timer for the reduced replay price. SetUpButtons starts it and OnTimeEnd compares
    // against it, so both must use this constant.
    static constexpr const char* REWARD_VIDEO_TIME = "rewardVideoTime";
    static constexpr const char* HO_WHEEL_OF_FORTUNE_AD = "ho_wheel_of_fortune_ad";
    // Serves the template as the animator state's name, as its clip's name and as the target of
    // the SkipRewards trigger.
    static constexpr const char* FINAL_STATE = "SummaryWindowFinal";
    static constexpr int32_t MAX_COMBO_BADGE = 5;
    static constexpr float EXTRA_POINTS_SHARE = 0.99f;

    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> rewardsText;
    engine::Ref<engine::Text> playAgainEnergyText;
    engine::Ref<engine::Text> playAgainForAdEnergyText;
    engine::Ref<engine::Text> facebookRewardEnergyText;
    // Both star rows stand in the same place. This one is faded in by the Stars clip; the
    // after-skip slots start switched off.
    std::vector<engine::Ref<StarSlot>> starSlots;
    std::vector<engine::Ref<StarSlot>> starSlotsAfterSkip;
    // Doubled like the stars, five slots to a row, with the after-skip slots built inactive at the
    // same positions.
    std::vector<engine::Ref<SummaryRewardSlot>> rewardSlots;
    std::vector<engine::Ref<SummaryRewardSlot>> rewardSlotsAfterSkip;
    engine::Ref<engine::RectTransform> closeButtonImageRectTransform;
    engine::Ref<engine::RectTransform> rewardsBgImageRectTransform;
    engine::Ref<engine::RectTransform> scorePanel;
    engine::Ref<engine::Transform> firstPlaceContentTransform;
    engine::Ref<engine::GameObject> buttonPanel;
    // SetPlayButtonBackground switches it on when no reduced price is running and energy is
    // limited.
    engine::Ref<engine::Button> watchAdButton;
    engine::Ref<engine::Button> startGameButton;
    // The book popup comes with the loot books' windows; until then it is absent.
    engine::Ref<engine::GameObject> claimBookPopup;
    engine::Ref<SpecialItemPopup> specialItemPopup;
    engine::Ref<NewRecordPopup> newRecordPopup;
    engine::Ref<engine::Text> scoreComponentNameText;
    engine::Ref<engine::Text> scoreComponentValueText;
    engine::Ref<engine::Text> tapToSkipText;
    engine::Ref<engine::GameObject> energyIconsContainer;
    // Five bolts that fly to the play button on a replay. They sit under energyIconsContainer,
    // which has to be active for them to show.
    std::vector<engine::Ref<engine::Image>> energyIcons;
    engine::Ref<HOEnergyPanel> energyPanel;
    // The energy panel's own icon: the start point of that flight and the source of the flying
    // icons' size.
    engine::Ref<engine::Image> energyIcon;
    // This and the next button share one position and one handler. SetNotification keeps one of
    // the two active, by whether anything waits on the map.
    engine::Ref<engine::GameObject> defaultBackToMapButtonObject;
    engine::Ref<engine::GameObject> notificationBackToMapButtonObject;
    engine::Ref<engine::Text> counterText;
    engine::Ref<engine::ParticleSystem> notificationParticleObject;
    engine::Ref<engine::GameObject> comboMultiplier;
    engine::Ref<engine::Text> comboMultiplierText;
    // The first-place slots of the location's leaderboard: the player's and
    // another person's.
    engine::Ref<engine::GameObject> firstPlacePlayerSlot;
    engine::Ref<engine::GameObject> firstPlaceNonPlayerSlot;

    ScoreData myScoreData;
    RewardObject myRewardsData;
    // A copy of the cost row in force, so the price PlayAgain charges is the one the button shows.
    // Its value is 0 when the location has no matching row.
    SceneRequiredResource energyRequiredResource;
    int32_t glowEffectIndex = -1;
    int32_t maxRewards = 0;
    std::string mySpecialItemId;
    bool addSpecialItemAnimation = false;
    bool addScoreRecordAnimation = false;
    engine::Ref<engine::Animator> animator;
    StarAnimationData prevStarData;
    StarAnimationData nextStarData;
    std::vector<ScoreComponentData> scoreComponentData;
    int32_t currentScoreComponentIndex = 0;
    int32_t totalScorePart = 0;
    bool setupAnimation = false;
    bool disableSkipTap = false;
    bool wasClaimBookPopupOpened = false;
    int32_t currentRewardIndex = 0;
    int32_t extraScore = 0;
    // Not owned. CostRow returns pointers into this location, so it must outlive their use; null
    // is allowed and means no costs are known.
    const Location* currentLoc = nullptr;
    int32_t currentTotalScore = 0;
    bool showExtraEnergyWindow = true;

    void Create(const ScoreData& scoreData, const RewardObject& rewardsData,
                const std::string& specialItemId, bool isSpecialItem, bool isScoreRecord);
    void Show() override;
    void Hide() override;
    void Close() override;

    // Animation events of the window's clips.
    void OnStep1AnimationCompleted();
    // Raised four times by the score clip, at the start of each pass, 0.8 seconds apart.
    void OnCurrentScoreComponentChanged();
    void OnTotalScoreChanged();
    void OnLastPartTotalScoreCompleted();
    // Raised by two clips: when the rewards background has faded in, and at the end of each
    // NextReward clip.
    void OnNextRewardAnimation();
    void OnAllAnimationCompleted();
    void OnFingerTap(const engine::Finger& finger);
    void OnWheelOfFortuneRewardDrawn(const WheelOfFortuneReward& reward);
    void AddExtraPoints(const std::vector<engine::Ref<StarSlot>>& stars);

    // Buttons and offers.
    void PlayAgain();
    void WatchAd();
    void BackToMap();
    void GotoChanging();
    void LoginToFacebook();
    void ShowAd() {}
    void SetPlayButtonBackground();
    void FillLeaderboard();
    void SetNotification();
    void ShowExtraEnergyWindowIfNeeded();
    void RemoveNotificationForTutorial();
    void AddNotificationForTutorial();
    // Counts sectors, not resources: a sector adds at most one, however many reasons it has to be
    // visited.
    int32_t GetMapNotificationsCounter() const;
    bool CheckIfSectorCanBeUpgraded(const std::string& mapId, const std::string& sectorId) const;

    // The end state was reached (by the sequence or a skip).
    bool SequenceEnded() const { return sequenceEnded_; }
    bool TapToSkipSubscribed() const { return tapSubscribed_; }
    // The star row and reward row on screen now.
    std::vector<StarSlot*> ShownStars() const;
    std::vector<SummaryRewardSlot*> ShownRewards() const;

    // Returns the root object, which carries both the SummaryWindow and the Animator.
    static engine::GameObject* BuildTemplate(engine::Transform* parent);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    const std::vector<int32_t>& Thresholds() const;
    void SetUpOpening();
    engine::Routine OpeningRoutine();
    void StartStep1();
    void SubscribeTapToSkip();
    void StopTapToSkip();
    void SetTrigger(const char* trigger);
    // Runs fn after `seconds` unless the sequence was skipped meanwhile.
    void Later(float seconds, std::function<void()> fn);
    void StartStep2Animation();
    void OnStarsChanged();
    bool BookAdded() const;
    void OpenBookAndWheel(bool afterSkip);
    void OpenWheelOfFortune(bool afterSkip);
    void OnWheelClosed(bool afterSkip);
    void StartStep3();
    void FillRewardRow(const std::vector<engine::Ref<SummaryRewardSlot>>& row);
    void DestroyPopups();
    void EndSequence();
    void ShowComboBadge();
    void HostTutorialSteps();
    void CountScore(int32_t from, int32_t to);
    std::vector<engine::Ref<StarSlot>> ShownStarRefs() const;
    void SetUpButtons();
    void LostEnergyAnimation();
    void OnEnergyIconMoveComplete(int32_t param);
    void LoadScene();
    void OnTimeEnd(const std::string& id);
    void OnFacebookConnected();
    const SceneRequiredResource* CostRow(Config::Resources resource) const;

    engine::Subscription fingerTap_;
    engine::Subscription timeStart_;
    engine::Subscription timeEnd_;
    engine::Subscription wheelReward_;
    engine::Subscription wheelReady_;
    engine::Subscription wheelUnloaded_;
    engine::Subscription energyStatus_;
    bool sequenceEnded_ = false;
    bool skipped_ = false;
    bool extraPointsApplied_ = false;
    bool step2Started_ = false;
    bool tapSubscribed_ = false;
};

}  // namespace game
