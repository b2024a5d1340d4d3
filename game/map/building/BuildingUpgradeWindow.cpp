/*
 * Drives a sector's building upgrade, one step at a time, through a saved cycle: DIALOG, RENOVATE,
 * WATCH, WAIT and back to DIALOG. Show calls Create, which reloads the sector's data, and
 * ShowUpgradeBuilding then either draws the strip of steps or opens the step's dialog. The end of
 * the dialog, the renovate button, the ad's reward and the wait timer each move the cycle on
 * through ChangeState, which saves the state and sets the buttons. WAIT_WATCH, where the countdown
 * and the ad button show together, is taken up from the stored state and turns into WATCH when the
 * timer ends.
 */
#include "game/map/building/BuildingUpgradeWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/TimeManager.h"
#include "game/map/MapController.h"
#include "game/map/MapServices.h"
#include "game/map/building/BuildingUpgradeItem.h"
#include "game/map/prestige/EndLevelImage.h"
#include "game/map/prestige/StartLevelImage.h"
#include "game/save/PlayerManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/OrvoManager.h"
#include "game/shop/ui/AdWindowHelpers.h"
#include "game/story/dialog/DialogManager.h"
#include "game/story/dialog/DialogWindow.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/steps/TutorialStep14Controller.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/components/ScrollRectEnsureVisible.h"
#include "game/upgrade/UpgradeManager.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {
namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool visible) {
    if (engine::GameObject* go = object.Get()) {
        go->SetActive(visible);
    }
}

// Gives null both for a null object and for one whose transform is not a rect, so callers need a
// single check.
engine::RectTransform* RectOf(engine::GameObject* go) {
    return go != nullptr ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
}

}  // namespace

std::string BuildingUpgradeWindow::TimerId() const {
    // The sector is part of the id, so waits in different sectors run side by side. RestartTimer
    // and both timer listeners must build the id here, or the window would miss its own timer.
    return std::string(TimerPrefix) + sectorId_;
}

void BuildingUpgradeWindow::Awake() {
    // For the window's whole life: the dialog it opens completes while it is hidden.
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->Add(EventManager::DIALOG_COMPLETED, this,
                    &BuildingUpgradeWindow::OnDialogCompleted);
    } else {
        GameManager::LogEmptySlot("EventManager", "Add");
    }
}

void BuildingUpgradeWindow::OnDestroy() {
    if (EventManager* events = GameManager::EventManager.Get()) {
        // Must name the same event, object and method as the Add in Awake.
        events->Remove(EventManager::DIALOG_COMPLETED, this,
                       &BuildingUpgradeWindow::OnDialogCompleted);
    }
    // The window can be destroyed while still shown, and the timer callbacks hold a raw this
    // pointer.
    StopTimerListeners();
}

bool BuildingUpgradeWindow::InTutorialMode() const {
    const NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    return tutorial != nullptr && tutorial->InTutorialMode;
}

void BuildingUpgradeWindow::StopTimerListeners() {
    timeEnd_.Reset();
    timeTick_.Reset();
}

void BuildingUpgradeWindow::Show() {
    BaseWindow::Show();
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        // Timers are heard only while the window is up. A WAIT that runs out while it is hidden is
        // noticed on the next Show, when Create reads the remaining time again.
        timeEnd_ =
            timers->OnTimeEnd.Subscribe([this](const std::string& id) { OnWaitTimeEnd(id); });
        timeTick_ = timers->OnTimeTick.Subscribe(
            [this](const std::string& id, int32_t seconds) { OnTimeTick(id, seconds); });
    } else {
        GameManager::LogEmptySlot("TimeManager", "OnTimeEnd");
    }
    if (UIController* ui = MapServices::Ui("ShowBlend")) {
        ui->ShowBlend();
    }
    // Must come before Create, because the strip starts its centring routine only on an active
    // window.
    gameObject()->SetActive(true);
    if (NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get()) {
        tutorial->InitStep14(step14.Get());
    } else {
        GameManager::LogEmptySlot("NewTutorialManager", "InitStep14");
    }
    Create();
}

void BuildingUpgradeWindow::Hide() {
    BaseWindow::Hide();
    // A window that is already off stops here, so a second Hide does not reset the top panel or
    // the blend again.
    if (!gameObject()->activeSelf()) {
        return;
    }
    StopTimerListeners();
    StopRoutine(center_);
    gameObject()->SetActive(false);
    if (UIController* ui = MapServices::Ui("ResetTopPanel")) {
        ui->ResetTopPanel();
        ui->HideBlend();
    }
}

void BuildingUpgradeWindow::Close() {
    if (UIController* ui = MapServices::Ui("CloseCurrentWindow")) {
        ui->CloseCurrentWindow();
    }
}

void BuildingUpgradeWindow::Create() {
    if (UIController* ui = MapServices::Ui("SetupTopPanel")) {
        ui->SetupTopPanel({Config::Resources::PRESTIGE});
        ui->SetTopPanelButtonsVisibility(false, true);
    }
    // The default is written back to the shared selection too, so the rest of the game sees the
    // same sector as this window.
    if (GameManager::SectorId.empty()) {
        GameManager::SectorId = std::string(DefaultSectorId);
    }
    // The window works on its own copy of the sector until the next Create, while the map id is
    // read from GameManager on each use.
    sectorId_ = GameManager::SectorId;
    if (engine::Text* title = titleText.Get()) {
        title->SetText(MapServices::Lockit(sectorId_));
    }
    if (engine::Text* watch = watchAdTitleText.Get()) {
        watch->SetText(fmt::format("{}<sprite=0>", MapServices::Lockit("watch_ad")));
    }
    const UpgradeManager* upgrades = MapServices::Upgrades("GetRestBuildingWaitTime");
    if (upgrades == nullptr) {
        return;
    }
    const std::string& map = GameManager::MapId;
    restTime = std::max(upgrades->GetRestBuildingWaitTime(map, sectorId_), 0);
    SetTimeLabel(restTime);
    const SectorUpgrade* next = upgrades->GetNextUpgradeLevelData(map, sectorId_);
    // Copied, so the window does not hold a pointer into the manager's data. An empty value means
    // there is no next level, and the later steps test for that.
    upgrade = next != nullptr ? std::optional<SectorUpgrade>(*next) : std::nullopt;
    currentUpgrade = upgrades->GetCurrentUpgradeLevel(map, sectorId_);
    currentBuildingUpgrade = upgrades->GetCurrentBuildingUpgradeLevel(map, sectorId_);
    state = upgrades->GetCurrentBuildingUpgradeState(map, sectorId_);
    // Putting the loaded state through ChangeState sets the buttons to match it and, in the
    // waiting states, adds the timer again.
    ChangeState(state);
    ShowUpgradeBuilding();
}

void BuildingUpgradeWindow::SetTimeLabel(int32_t seconds) {
    if (engine::Text* label = timeButtonText.Get()) {
        label->SetText(Helper::FormatTime(std::max(seconds, 0)));
    }
}

void BuildingUpgradeWindow::RestartTimer() {
    const UpgradeManager* upgrades = GameManager::UpgradeManager.Get();
    // With no next level there is nothing to wait for, so the time is zero and no timer is added.
    if (upgrades == nullptr || !upgrades->HasNextUpgradeLevel(GameManager::MapId, sectorId_)) {
        restTime = 0;
        return;
    }
    restTime = upgrades->GetRestBuildingWaitTime(GameManager::MapId, sectorId_);
    // A finished wait gets no timer, so OnWaitTimeEnd will not come for it. ShowUpgradeBuilding
    // and OnRewardGranted check for a zero restTime themselves.
    if (restTime <= 0) {
        return;
    }
    // Lasting, so the wait goes on through scene changes; re-added from the save.
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        // The old event under this id goes first, so reopening the window does not leave two
        // timers for one sector.
        timers->RemoveTimeEvent(TimerId(), false);
        timers->AddTimeEvent(TimerId(), restTime);
    } else {
        GameManager::LogEmptySlot("TimeManager", "AddTimeEvent");
    }
}

void BuildingUpgradeWindow::ChangeState(BuildingUpgradeState newState) {
    const UpgradeManager* upgrades = MapServices::Upgrades("IsBuildingUpgrade");
    // For a sector that is not built in steps, the state, the save and the buttons all stay as
    // they were.
    if (upgrades == nullptr || !upgrades->IsBuildingUpgrade(GameManager::MapId, sectorId_)) {
        return;
    }
    state = newState;
    // Each change is saved at once, so a later Create picks the cycle up from the same point.
    if (PlayerManager* player = MapServices::Player("SetSectorBuildingUpgradeState")) {
        player->SetSectorBuildingUpgradeState(GameManager::MapId, sectorId_, state);
        player->SaveData();
    }
    const bool hasNext = upgrades->HasNextUpgradeLevel(GameManager::MapId, sectorId_);
    // Buttons keep what the previous state left, so each case that shows the content panel has to
    // set the time, watch and renovate buttons. DIALOG hides the whole panel and can leave them
    // alone.
    switch (state) {
        case BuildingUpgradeState::DIALOG:
            SetShown(buildingUpgradeContentPanel, false);
            return;
        case BuildingUpgradeState::WAIT:
            SetShown(buildingUpgradeContentPanel, true);
            SetShown(timeButton, true);
            SetWatchButtonVisibility(false);
            SetShown(renovateButton, false);
            // RestartTimer refreshes restTime, which the label then reads, so the order matters.
            RestartTimer();
            SetTimeLabel(restTime);
            if (MapController* map = MapServices::Map("SetBuildingUpgradeIcon")) {
                map->SetBuildingUpgradeIcon();
            }
            return;
        case BuildingUpgradeState::WAIT_WATCH:
            SetShown(buildingUpgradeContentPanel, true);
            // On the last level neither the countdown nor the ad button is shown.
            SetShown(timeButton, hasNext);
            if (hasNext) {
                RestartTimer();
                SetTimeLabel(restTime);
            }
            SetWatchButtonVisibility(hasNext);
            SetShown(renovateButton, false);
            SetShown(debugPanel, false);
            return;
        case BuildingUpgradeState::WATCH:
            SetShown(buildingUpgradeContentPanel, true);
            SetShown(timeButton, false);
            SetWatchButtonVisibility(true);
            SetShown(renovateButton, false);
            SetShown(debugPanel, false);
            return;
        case BuildingUpgradeState::RENOVATE:
            SetShown(buildingUpgradeContentPanel, true);
            SetShown(timeButton, false);
            SetWatchButtonVisibility(false);
            SetShown(renovateButton, true);
            return;
    }
}

void BuildingUpgradeWindow::SetWatchButtonVisibility(bool visible) {
    // Both buttons go off first and only the ad button can come back, so renovateForPremiumButton
    // is hidden in either case.
    SetShown(watchAdButton, false);
    SetShown(renovateForPremiumButton, false);
    if (visible) {
        SetShown(watchAdButton, true);
    }
}

void BuildingUpgradeWindow::ShowUpgradeBuilding() {
    const UpgradeManager* upgrades = MapServices::Upgrades("GetRestBuildingWaitTime");
    restTime =
        upgrades != nullptr ? upgrades->GetRestBuildingWaitTime(GameManager::MapId, sectorId_) : 0;
    // A running wait, or a state that waits for the player, needs just the strip. What falls
    // through is a WAIT or DIALOG with no time left: WAIT with 90 seconds left draws the strip,
    // while WAIT with 0 opens the next dialog. A stored DIALOG also falls through, so a dialog
    // that was cut short is opened again.
    if (restTime > 0 || state == BuildingUpgradeState::WAIT_WATCH ||
        state == BuildingUpgradeState::WATCH || state == BuildingUpgradeState::RENOVATE) {
        RefreshListView();
        return;
    }
    if (!upgrade) {
        // The last level: nothing left to build, the strip of where it stands.
        ChangeState(BuildingUpgradeState::WAIT);
        RefreshListView();
        return;
    }
    ChangeState(BuildingUpgradeState::DIALOG);
    OpenStepDialog();
}

void BuildingUpgradeWindow::OpenStepDialog() {
    // The caller must have checked that upgrade holds a value.
    const std::vector<SectorBuildingUpgrade> steps = UpgradeManager::StepsOf(*upgrade);
    // The building level is the index of the step to do next. With 4 steps, 0 to 3 find a dialog,
    // and 4 or a negative level gives an empty id, which leads to the renovation below.
    const std::string dialogId =
        currentBuildingUpgrade >= 0 && static_cast<size_t>(currentBuildingUpgrade) < steps.size()
            ? steps[static_cast<size_t>(currentBuildingUpgrade)].dialogId
            : std::string();
    DialogManager* dialogs = GameManager::DialogManager.Get();
    UIController* ui = MapServices::Ui("ShowDialogWindow");
    if (dialogs == nullptr) {
        GameManager::LogEmptySlot("DialogManager", "Create");
    }
    if (dialogs != nullptr && ui != nullptr && !dialogId.empty()) {
        dialogs->Create(dialogId, ui->DialogWindow(), false);
    }
    // A step the content gives no lines goes straight to its renovation: an
    // empty dialog window would only wait for a tap on nothing.
    if (dialogs == nullptr || ui == nullptr || dialogId.empty() || dialogs->dialogs.empty()) {
        pendingDialog_.clear();
        ChangeState(BuildingUpgradeState::RENOVATE);
        RefreshListView();
        return;
    }
    // Both are noted before the dialog window shows, so its completion can be matched even if it
    // comes at once.
    pendingDialog_ = dialogId;
    pendingSector_ = sectorId_;
    ui->ShowDialogWindow();
}

void BuildingUpgradeWindow::OnDialogCompleted() {
    // Only the dialog this window opened, for the sector it opened it for: any
    // other dialog of the game ends without touching this sector's cycle.
    const DialogManager* dialogs = GameManager::DialogManager.Get();
    if (pendingDialog_.empty() || dialogs == nullptr || dialogs->id != pendingDialog_ ||
        pendingSector_ != sectorId_ || state != BuildingUpgradeState::DIALOG) {
        return;
    }
    // Cleared first, so a repeated event for the same dialog fails the check above.
    pendingDialog_.clear();
    pendingSector_.clear();
    // The state moves on before the dialog closes. Otherwise Create, run when this window is shown
    // again, would read DIALOG and open the same dialog a second time.
    ChangeState(BuildingUpgradeState::RENOVATE);
    // The dialog window closes and this window, shown again, fills its strip.
    // Only the dialog goes: a window raised over it meanwhile (a location's
    // announcement) stays on top.
    UIController* ui = MapServices::Ui("CloseCurrentWindow");
    WindowManager* windows = GameManager::WindowManager.Get();
    const IWindow* top = windows != nullptr ? windows->CurrentWindow() : nullptr;
    const IWindow* dialog = ui != nullptr ? ui->DialogWindow() : nullptr;
    // A null top means there is no window manager or no current window to compare with, so the
    // plain close is used.
    if (ui != nullptr && (top == nullptr || top == dialog)) {
        ui->CloseCurrentWindow();
    } else if (windows != nullptr) {
        windows->RemoveWindowType<DialogWindow>();
    }
}

void BuildingUpgradeWindow::Renovate() {
    // After the first tap the state is WATCH, so a quick second tap does not start the step twice.
    if (state != BuildingUpgradeState::RENOVATE) {
        return;
    }
    MapServices::PlaySound("button_click");
    if (PlayerManager* player = MapServices::Player("StartUpgradeSectorBuilding")) {
        player->StartUpgradeSectorBuilding(GameManager::MapId, sectorId_);
    }
    ChangeState(BuildingUpgradeState::WATCH);
}

void BuildingUpgradeWindow::WatchRewardVideo() {
    if (state != BuildingUpgradeState::WATCH) {
        return;
    }
    MapServices::PlaySound("button_click");
    // The state stays WATCH while the ad runs, and OnRewardGranted is what moves it on.
    AdWindowHelpers::ShowRewardedAdTo(this);
}

void BuildingUpgradeWindow::WatchRewardVideoInTutorial() {
    if (state != BuildingUpgradeState::WATCH) {
        return;
    }
    MapServices::PlaySound("button_click");
    // Goes straight to the reward without an ad. The TutorialReward value tells OnRewardGranted
    // that there is no ad to report.
    OnRewardGranted(true, TutorialReward);
}

void BuildingUpgradeWindow::OnRewardDeclined() {
    // In the tutorial a declined ad still pays, so the player cannot get stuck on this step.
    // Otherwise the state stays WATCH and the ad button remains for another try.
    if (InTutorialMode()) {
        OnRewardGranted(true, TutorialReward);
    }
}

void BuildingUpgradeWindow::OnRewardUnavailable() {
    if (InTutorialMode()) {
        OnRewardGranted(true, TutorialReward);
        return;
    }
    if (UIController* ui = MapServices::Ui("ShowNoAdWindow")) {
        ui->ShowNoAdWindow();
    }
}

void BuildingUpgradeWindow::ReportAd() const {
    std::string engineSource;
    std::string gatewaySource;
    // Two sectors are reported, and the two services can use different names for the same one:
    // sector_3 goes out as port_small_upgrade to analytics and as great_port_upgrade to
    // OrvoManager. For other sectors nothing is sent.
    if (sectorId_ == "sector_3") {
        engineSource = "port_small_upgrade";
        gatewaySource = "great_port_upgrade";
    } else if (sectorId_ == "sector_16") {
        engineSource = "garden_temple_upgrade";
        gatewaySource = "garden_temple_upgrade";
    } else {
        return;
    }
    if (AnalyticsManager* analytics = GameManager::AnalyticsManager.Get()) {
        analytics->ReportWatchAd(engineSource);
    } else {
        GameManager::LogEmptySlot("AnalyticsManager", "ReportWatchAd");
    }
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        orvo->ReportWatchAd(gatewaySource);
        orvo->ReportRewardVideoComplete();
    } else {
        GameManager::LogEmptySlot("OrvoManager", "ReportWatchAd");
    }
}

void BuildingUpgradeWindow::OnRewardGranted(bool, int32_t rewardValue) {
    // One step per ad: a late second answer, or one after the window moved on, pays nothing.
    if (state != BuildingUpgradeState::WATCH) {
        return;
    }
    if (rewardValue != TutorialReward) {
        ReportAd();
    }
    const UpgradeManager* upgrades = MapServices::Upgrades("IsSectorBuildingUpgradeFinished");
    if (upgrades == nullptr) {
        return;
    }
    // Asked before anything is advanced: it decides whether this reward completes the whole level
    // or just one more step. A completed level clears the windows and the map selection before the
    // level goes up.
    if (upgrades->IsSectorBuildingUpgradeFinished(GameManager::MapId, sectorId_)) {
        if (UIController* ui = MapServices::Ui("HideBlend")) {
            ui->HideBlend();
        }
        if (WindowManager* windows = GameManager::WindowManager.Get()) {
            windows->Clear();
        } else {
            GameManager::LogEmptySlot("WindowManager", "Clear");
        }
        if (MapController* map = MapServices::Map("Deselect")) {
            map->Deselect(false);
        }
        BuildingBigUpgrade();
    } else {
        BuildingSmallUpgrade();
    }
    // Comes after the upgrade, because RestartTimer asks the manager for the wait and the next
    // level as they now stand. It also refreshes the restTime tested below.
    ChangeState(BuildingUpgradeState::WAIT);
    if (InTutorialMode()) {
        FinishTutorialStep();
    }
    // The wait ran out before the ad: no timer will end it, so the next step's
    // dialog opens now, as at the end of a wait.
    if (restTime <= 0 && upgrade && gameObject()->activeInHierarchy()) {
        ChangeState(BuildingUpgradeState::DIALOG);
        Create();
    }
}

void BuildingUpgradeWindow::FinishTutorialStep() const {
    const NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    if (tutorial != nullptr && tutorial->Step14) {
        tutorial->Step14->FinishStep2();
    }
}

void BuildingUpgradeWindow::BuildingBigUpgrade() {
    if (UpgradeManager* upgrades = MapServices::Upgrades("StartInstantUpgrade")) {
        upgrades->StartInstantUpgrade(GameManager::MapId, sectorId_);
    }
    if (PlayerManager* player = MapServices::Player("ResetSectorBuildingUpgradeLevel")) {
        // The saved step counter starts again from zero for the new level, and
        // currentBuildingUpgrade follows it below.
        player->ResetSectorBuildingUpgradeLevel(GameManager::MapId, sectorId_);
        player->SaveData();
    }
    const UpgradeManager* upgrades = GameManager::UpgradeManager.Get();
    currentBuildingUpgrade = 0;
    if (upgrades != nullptr) {
        // The copies taken by Create describe the level just finished, so they are read again. At
        // the top level upgrade becomes empty, which keeps OnRewardGranted from opening another
        // dialog.
        currentUpgrade = upgrades->GetCurrentUpgradeLevel(GameManager::MapId, sectorId_);
        const SectorUpgrade* next =
            upgrades->GetNextUpgradeLevelData(GameManager::MapId, sectorId_);
        upgrade = next != nullptr ? std::optional<SectorUpgrade>(*next) : std::nullopt;
    }
}

void BuildingUpgradeWindow::BuildingSmallUpgrade() {
    // Kept before the level is read again. If it goes from 1 to 2, the row to mark is row 1.
    const int32_t finished = currentBuildingUpgrade;
    UpgradeManager* upgrades = MapServices::Upgrades("StartBuildingUpgrade");
    PlayerManager* player = MapServices::Player("SaveData");
    if (upgrades == nullptr || player == nullptr) {
        return;
    }
    upgrades->StartBuildingUpgrade(GameManager::MapId, sectorId_);
    player->SaveData();
    currentBuildingUpgrade =
        upgrades->GetCurrentBuildingUpgradeLevel(GameManager::MapId, sectorId_);
    // The last step has no row of its own, and the strip may be empty, so an index outside the
    // list gives no row and no drop animation.
    BuildingUpgradeItem* row =
        finished >= 0 && static_cast<size_t>(finished) < buildingUpgradeItems.size()
            ? buildingUpgradeItems[static_cast<size_t>(finished)].Get()
            : nullptr;
    if (row != nullptr) {
        row->SetStateImageOff();
    }
    state = BuildingUpgradeState::WAIT;
    MapController* map = MapServices::Map("UnlockNewLocations");
    if (map != nullptr) {
        map->UnlockNewLocations();
    }
    UIController* ui = GameManager::UIController.Get();
    engine::GameObject* bar =
        ui != nullptr ? ui->GetTopElement(Config::Resources::PRESTIGE) : nullptr;
    // The drop flies from the finished row to the prestige counter, so it needs the map, the row
    // and the counter; without one of them the step still counts.
    if (map != nullptr && row != nullptr && bar != nullptr) {
        const engine::Vec3 from = row->transform()->position() + engine::Vec3{280.0f, -20.0f, 0.0f};
        const engine::Vec3 to = bar->transform()->position() + engine::Vec3{50.0f, 20.0f, 0.0f};
        map->MakeDropAnimation(Config::Resources::PRESTIGE, PrestigeDropCount, from, false, to,
                               true);
    }
    // Sets the marks for the new level and scrolls on to the next step.
    SetUpgradeBuildingItem();
}

void BuildingUpgradeWindow::RefreshListView() {
    // The references go before the objects they point to are destroyed, and they stay empty if
    // there is no content to fill.
    buildingUpgradeItems.clear();
    endLevelImageObject = engine::Ref<engine::GameObject>();
    engine::RectTransform* content = contentTransform.Get();
    if (content == nullptr) {
        return;
    }
    for (engine::Transform* child : content->children()) {
        // Switched off before Destroy, because the centring loop below tells new children from old
        // ones by activeSelf.
        child->gameObject()->SetActive(false);
        engine::Destroy(child->gameObject());
    }
    // The left edge of the next item, starting one gap in. With a gap of 20 and items 200 and 300
    // wide, it goes 20, 240, 560, so the final value includes a closing gap.
    float x = StripSpacing;
    auto place = [&](engine::GameObject* go) {
        engine::RectTransform* rt = RectOf(go);
        if (rt == nullptr) {
            return;
        }
        // With both anchors at the content's left edge, the position is a plain distance from that
        // edge and sizeDelta is the item's real width, which the step in x relies on.
        rt->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
        rt->SetPivot({0.0f, 0.5f});
        rt->SetLocalScale({1.0f, 1.0f, 1.0f});
        rt->SetAnchoredPosition({x, 0.0f});
        x += rt->sizeDelta().x + StripSpacing;
    };
    const std::string id = sectorId_;
    if (startLevelImageTemplate) {
        if (engine::GameObject* go = startLevelImageTemplate(content)) {
            if (StartLevelImage* start = go->GetComponent<StartLevelImage>()) {
                // Levels count from zero in the data and from one on screen: level 1 of sector_3
                // uses the id sector_3_1 and is shown as 2.
                start->Create(fmt::format("{}_{}", id, currentUpgrade), currentUpgrade + 1);
            }
            place(go);
        }
    }
    if (upgrade) {
        const std::vector<SectorBuildingUpgrade> steps = UpgradeManager::StepsOf(*upgrade);
        // The last step is the level-up itself: the next level's picture stands for it.
        for (size_t k = 0; k + 1 < steps.size(); ++k) {
            if (!buildingUpgradeItemTemplate) {
                break;
            }
            engine::GameObject* go = buildingUpgradeItemTemplate(content);
            BuildingUpgradeItem* item =
                go != nullptr ? go->GetComponent<BuildingUpgradeItem>() : nullptr;
            if (item == nullptr) {
                continue;
            }
            item->Create(static_cast<int32_t>(k + 1), steps[k].actionId, steps[k].reward.value);
            // SetUpgradeBuildingItem and CenterToItem read the position in this list as the step's
            // index.
            buildingUpgradeItems.emplace_back(item);
            place(go);
        }
        if (endLevelImageTemplate) {
            if (engine::GameObject* go = endLevelImageTemplate(content)) {
                const std::vector<SectorUpgradeReward> rewards = upgrade->GetRewards();
                if (EndLevelImage* end = go->GetComponent<EndLevelImage>()) {
                    // The end picture shows the first reward of the level, or 0 when it has none.
                    end->Create(fmt::format("{}_{}", id, upgrade->level), upgrade->level + 1,
                                rewards.empty() ? 0 : rewards.front().value);
                }
                // Remembered so that CenterToItem can scroll to it once the rows are done.
                endLevelImageObject = engine::Ref<engine::GameObject>(go);
                place(go);
            }
        }
    }
    // A strip narrower than its view sits in the middle of it.
    const auto* view = dynamic_cast<const engine::RectTransform*>(content->parent());
    const float viewWidth = view != nullptr ? view->rect().width : 0.0f;
    // A strip 600 wide in a view of 1000 moves right by 200, and the content takes the full 1000.
    // Without a view the width counts as 0 and nothing moves.
    if (x < viewWidth) {
        const float shift = (viewWidth - x) * 0.5f;
        for (engine::Transform* child : content->children()) {
            auto* rt = dynamic_cast<engine::RectTransform*>(child);
            if (rt != nullptr && child->gameObject()->activeSelf()) {
                rt->SetAnchoredPosition(rt->anchoredPosition() + engine::Vec2{shift, 0.0f});
            }
        }
        x = viewWidth;
    }
    content->SetSizeDelta({x, content->sizeDelta().y});
    // Comes last, because it needs the finished rows for their marks and the final layout for
    // centring.
    SetUpgradeBuildingItem();
}

void BuildingUpgradeWindow::SetUpgradeBuildingItem() {
    for (size_t i = 0; i < buildingUpgradeItems.size(); ++i) {
        BuildingUpgradeItem* item = buildingUpgradeItems[i].Get();
        if (item == nullptr) {
            continue;
        }
        // Level 2 marks rows 0 and 1 as done and hides the mark on the rest. The cast keeps the
        // comparison signed, so a negative level marks none. The done marks play their animation
        // again on each call.
        if (static_cast<int64_t>(i) < currentBuildingUpgrade) {
            item->SetStateImageOff();
        } else {
            item->OnUpdateColor(0.0f);
        }
    }
    // A routine still waiting from an earlier call is stopped first, so two of them do not scroll
    // to different rows.
    if (gameObject()->activeInHierarchy()) {
        StopRoutine(center_);
        center_ = StartRoutine(CenterToItem(currentBuildingUpgrade));
    }
}

engine::Routine BuildingUpgradeWindow::CenterToItem(int32_t index) {
    // The index is fixed at the start, but the rows are looked up after the delay, so a strip
    // rebuilt meanwhile is not reached through old pointers.
    co_await engine::Wait(CenterDelay);
    ScrollRectEnsureVisible* scroll = ensureVisible.Get();
    if (scroll == nullptr) {
        co_return;
    }
    engine::GameObject* target = nullptr;
    // With 3 rows, index 3 is the level-up step and goes to the end picture. A row that is gone
    // leaves the target null and the strip where it is.
    if (index >= 0 && static_cast<size_t>(index) < buildingUpgradeItems.size()) {
        if (BuildingUpgradeItem* item = buildingUpgradeItems[static_cast<size_t>(index)].Get()) {
            target = item->gameObject();
        }
    } else {
        target = endLevelImageObject.Get();
    }
    if (engine::RectTransform* rt = RectOf(target)) {
        scroll->CenterOnItemHorizontal(rt);
    }
}

void BuildingUpgradeWindow::OnWaitTimeEnd(const std::string& id) {
    // The event arrives for other timers as well, so the rest are turned away by id.
    if (id != TimerId()) {
        return;
    }
    if (state == BuildingUpgradeState::WAIT) {
        ChangeState(BuildingUpgradeState::DIALOG);
        // Create reloads the data and, as the state is now DIALOG, goes on to open the next step's
        // dialog.
        Create();
    } else if (state == BuildingUpgradeState::WAIT_WATCH) {
        ChangeState(BuildingUpgradeState::WATCH);
        // Only the countdown has ended and the step is the same, so redrawing the strip is enough
        // and Create is not needed.
        ShowUpgradeBuilding();
    }
}

void BuildingUpgradeWindow::OnTimeTick(const std::string& id, int32_t seconds) {
    if (id == TimerId()) {
        // Only the label follows the ticks. restTime keeps the value last read from the manager,
        // so it is not a live countdown.
        SetTimeLabel(seconds);
    }
}

}  // namespace game
