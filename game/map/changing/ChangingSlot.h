#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/content/records/LocationRecords.h"
#include "game/core/Config.h"
#include "game/save/records/MapRecords.h"

#include <cstdint>
#include <map>
#include <optional>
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

class ChangingDataSlot;
class ResourceAmountViewer;

// One row of the location list: the location's picture, name, state, stars,
// special objects and rewards, or what is still missing to unlock it, with the
// button that pays its energy and starts it.
class ChangingSlot final : public engine::Component {
public:
    // Ads still to watch before a played minigame starts again; for the run only.
    static inline std::map<std::string, int32_t> PuzzleAdsCounter;
    static constexpr const char* UnlockedValue = "_unlocked";
    static constexpr const char* MinigameUnlocked = "minigra_unlocked";
    static constexpr const char* GreenButton = "green_button";
    static constexpr const char* BlueButton = "blue_button";
    static constexpr int32_t MaxRewards = 5;
    static constexpr int32_t EnergyDropFactor = 5;
    static constexpr float UnlockAnimationTime = 1.0f;
    static constexpr double StartLocationDelay = 0.5;

    std::vector<engine::Ref<engine::Image>> starsProgressImages;
    engine::Ref<engine::Image> mainImage;
    engine::Ref<engine::Image> secondMainImage;
    engine::Ref<engine::Image> glimmerImage;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::RectTransform> dataPanelTransform;
    engine::Ref<engine::Button> lockedButton;
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::Button> playWatchedCutSceneButton;
    engine::Ref<engine::Text> energyCostText;
    engine::Ref<engine::GameObject> resourcePanel;
    engine::Ref<engine::Text> collectText;
    engine::Ref<engine::Image> resourceIconImage;
    engine::Ref<engine::Text> resourceNameAndValueText;
    engine::Ref<engine::Text> resourceText;
    engine::Ref<engine::GameObject> cutscenePanel;
    engine::Ref<engine::Text> cutsceneText;
    engine::Ref<engine::GameObject> finishedPanel;
    engine::Ref<engine::GameObject> finishedCutScenePanel;
    engine::Ref<engine::GameObject> cutSceneImagePanel;
    engine::Ref<engine::GameObject> cutSceneFrame;
    engine::Ref<engine::Image> cutsceneMainImage;
    engine::Ref<engine::Image> secondCutsceneMainImage;
    engine::Ref<engine::GameObject> maskImage;
    engine::Ref<engine::GameObject> frameImage;
    engine::Ref<engine::Text> startGamePlayText;
    engine::Ref<engine::Text> startGamePlayCutsceneText;
    engine::Ref<engine::GameObject> unlockParticle;
    engine::Ref<engine::Button> playMinigameAgainButton;
    engine::Ref<engine::GameObject> mobileContent;
    engine::Ref<engine::Text> watchAdText;
    engine::Ref<engine::GameObject> desktopContent;
    engine::Ref<engine::Text> playAgainText;
    engine::Ref<engine::Text> currencyCostText;
    engine::Ref<engine::GameObject> debugAdPanel;
    std::vector<engine::Ref<ResourceAmountViewer>> resourceAmountViewers;
    engine::Ref<engine::Text> resourceTitleText;
    engine::Ref<engine::GameObject> newModeObject;
    // The row's own button (a tap anywhere on the row).
    engine::Ref<engine::Button> rowButton;

    Location myLocation;
    std::optional<LocationData> myLocationData;
    std::vector<engine::Ref<ChangingDataSlot>> slots;
    std::string imageUnlockedName;
    bool _adMode = false;

    // Resets every part of the row, then fills it; rows are recycled.
    void Create(const Location& loc, const std::optional<LocationData>& locData);

    void OnClickSlot();
    void OnClickLock();
    void StartHO();
    void StartCutscene();
    void StartMinigame();

    bool CheckIfAllReqsAreCompleted() const;
    bool CheckIfSlotIsUnlocked() const;
    // Row 0 of the cost rows, or row 1 while the reduced-cost period runs (row 0
    // again when there is no row 1); none for a location of no kind or without rows.
    std::optional<SceneRequiredResource> GetEnergyReq() const;
    void SetEnergyCostText();

    // The minigame replay by rewarded ads.
    void WatchAd();
    void OnRewardGranted();
    void OnRewardUnavailable();
    void OnRewardDeclined() {}
    void DebugGrant() { OnRewardGranted(); }
    void DebugDecline() { OnRewardDeclined(); }
    void DebugUnavailable() { OnRewardUnavailable(); }

    void OnDropCompleted(const std::string& sectorId, const std::string& locationId,
                         Config::Resources resource);

    // The location's cost rows and unlock rows as its kind gives them.
    static std::vector<SceneRequiredResource> CostRows(const Location& location);
    static std::vector<UnlockLocationRequirement> Requirements(const Location& location);
    // Bar fills of the star thresholds for a total score: full up to the first
    // threshold above the total, that one partly, the rest empty.
    static std::vector<float> StarFills(int32_t totalScore, const std::vector<int32_t>& stars);
    // The rewards a row shows: no NONE rows, no non-main MAIN_CURRENCY rows,
    // main rows first, at most five.
    static std::vector<SceneReward> ShownRewards(const HOLocation& ho);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Have {
        int32_t have = 0;
        bool holds = false;
    };
    Have Requirement(const UnlockLocationRequirement& row) const;
    void ResetRow();
    void FillUnlocked();
    void FillLocked();
    void SetStars();
    void ShowRewards();
    void ShowRequirements(const std::vector<UnlockLocationRequirement>& requirements);
    void AddDataSlot(const std::string& specialObjectId);
    void SetPictures(bool locked);
    void StartUnlockAnimation();
    void SetMinigameReplayPrice();
    void SetPlayCaption();
    void SetWatchAdText(int32_t counter);

    // The paid launch the three starts share: the energy check, the payment,
    // then the drop and the load. False when the launch was refused.
    bool PayAndStart(bool infiniteEnergyCounts);
    // A start that pays nothing: straight to the load.
    void StartAtOnce();
    void DisableInput();
    void RecordLaunch();
    bool SceneAvailable() const;
    engine::Vec3 DropTarget() const;

    engine::Subscription dropCompleted_;
    engine::Subscription rewardVideoTimeEnd_;
    bool listening_ = false;
};

}  // namespace game
