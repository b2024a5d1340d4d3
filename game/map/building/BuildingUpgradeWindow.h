#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "game/content/records/SectorRecords.h"
#include "game/save/records/MapRecords.h"
#include "game/ui/BaseWindow.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class BuildingUpgradeItem;
class ScrollRectEnsureVisible;
class TutorialStep14Controller;

// The renovation window of a building sector (a port). Each level is reached
// through its steps; one step runs as a cycle: a story dialog, the renovate
// button that starts the wait, a rewarded ad that completes the step and pays
// its prestige, then the rest of the wait before the next step's dialog. The
// level's last step raises the level itself.
class BuildingUpgradeWindow final : public BaseWindow {
public:
    using BuildingUpgradeState = ::game::BuildingUpgradeState;
    using Template = std::function<engine::GameObject*(engine::Transform* parent)>;

    static constexpr std::string_view TimerPrefix = "building_";
    static constexpr std::string_view DefaultSectorId = "sector_3";
    static constexpr int32_t RealAdReward = 10;
    static constexpr int32_t TutorialReward = -1;
    static constexpr int32_t PrestigeDropCount = 50;
    static constexpr double CenterDelay = 1.0;
    // Room between the pictures and rows of the strip.
    static constexpr float StripSpacing = 24.0f;

    // Set by the template.
    Template buildingUpgradeItemTemplate;
    Template startLevelImageTemplate;
    Template endLevelImageTemplate;
    engine::Ref<engine::GameObject> watchAdButton;
    engine::Ref<engine::Text> watchAdTitleText;
    engine::Ref<engine::GameObject> renovateButton;
    engine::Ref<engine::GameObject> timeButton;
    engine::Ref<engine::GameObject> renovateForPremiumButton;
    engine::Ref<engine::Text> renovateForPremiumTitleText;
    engine::Ref<engine::GameObject> buildingUpgradeContentPanel;
    engine::Ref<engine::RectTransform> contentTransform;
    engine::Ref<engine::GameObject> debugPanel;
    engine::Ref<engine::Text> titleText;
    engine::Ref<ScrollRectEnsureVisible> ensureVisible;
    engine::Ref<engine::Text> timeButtonText;
    engine::Ref<TutorialStep14Controller> step14;

    void Show() override;
    void Hide() override;
    void Close() override;

    // Fills the window for GameManager's sector and shows the state it is in.
    void Create();
    // Writes the state to the save and sets the buttons it shows.
    void ChangeState(BuildingUpgradeState newState);
    // The strip, or the dialog of the step due when its wait is over.
    void ShowUpgradeBuilding();
    void RefreshListView();
    void SetUpgradeBuildingItem();
    void SetWatchButtonVisibility(bool visible);

    // Buttons.
    void Renovate();
    void WatchRewardVideo();
    // The tutorial completes the step without an ad and without reports.
    void WatchRewardVideoInTutorial();

    // Ad results.
    void OnRewardGranted() { OnRewardGranted(true, RealAdReward); }
    void OnRewardGranted(bool isItem, int32_t rewardValue);
    void OnRewardDeclined();
    void OnRewardUnavailable();
    void DebugGrant() { OnRewardGranted(true, RealAdReward); }
    void DebugDecline() { OnRewardDeclined(); }
    void DebugUnavailable() { OnRewardUnavailable(); }

    void OnDialogCompleted();
    void OnWaitTimeEnd(const std::string& id);
    void OnTimeTick(const std::string& id, int32_t seconds);

    BuildingUpgradeState State() const { return state; }
    int32_t RestTime() const { return restTime; }
    int32_t CurrentBuildingUpgrade() const { return currentBuildingUpgrade; }
    int32_t CurrentUpgrade() const { return currentUpgrade; }
    const std::string& SectorId() const { return sectorId_; }
    const std::vector<engine::Ref<BuildingUpgradeItem>>& Items() const {
        return buildingUpgradeItems;
    }
    engine::GameObject* EndLevelImageObject() const { return endLevelImageObject.Get(); }
    // The dialog this window opened and waits for; empty when none.
    const std::string& PendingDialog() const { return pendingDialog_; }
    std::string TimerId() const;

    static engine::GameObject* BuildTemplate(engine::Transform* parent);
    static engine::GameObject* BuildItem(engine::Transform* parent);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void BuildingSmallUpgrade();
    void BuildingBigUpgrade();
    void ReportAd() const;
    void FinishTutorialStep() const;
    void RestartTimer();
    void OpenStepDialog();
    void SetTimeLabel(int32_t seconds);
    bool InTutorialMode() const;
    engine::Routine CenterToItem(int32_t index);
    void StopTimerListeners();

    int32_t restTime = 0;
    std::optional<SectorUpgrade> upgrade;
    int32_t currentUpgrade = 0;
    int32_t currentBuildingUpgrade = 0;
    BuildingUpgradeState state = BuildingUpgradeState::DIALOG;
    engine::Ref<engine::GameObject> endLevelImageObject;
    std::vector<engine::Ref<BuildingUpgradeItem>> buildingUpgradeItems;

    std::string sectorId_;
    // The dialog this window started and the sector it was for: only its
    // completion moves the cycle on.
    std::string pendingDialog_;
    std::string pendingSector_;
    engine::Subscription timeEnd_;
    engine::Subscription timeTick_;
    engine::RoutineHandle center_;
};

}  // namespace game
