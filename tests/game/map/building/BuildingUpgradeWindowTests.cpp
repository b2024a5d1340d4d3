/*
 * Plays the port's building upgrade window through its cycle of dialog, renovation, ad and wait on
 * a game booted to the map. The fixture unlocks the port and gets location announcements out of
 * the way; its helpers open the window, read the dialog, play a whole step or move the wall clock
 * past a wait. Tests then compare three views of the same step: the window's state, the saved
 * record and the map's tooltips. Some start from a record or content written by hand, which has to
 * happen before the window is opened. Much of this state is reached through the GameManager
 * statics, so they are reset after each test.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Common.h"
#include "game/core/EventManager.h"
#include "game/core/Helper.h"
#include "game/map/building/BuildingUpgradeItem.h"
#include "game/map/building/BuildingUpgradeWindow.h"
#include "game/map/building/UnlockBuildingUpgradeSectorWindow.h"
#include "game/map/prestige/NewLocationInfoWindow.h"
#include "game/story/dialog/DialogManager.h"
#include "game/story/dialog/DialogWindow.h"
#include "game/tutorial/NewTutorialManager.h"
#include "tests/game/map/SectorHarness.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace sectortest;
using State = BuildingUpgradeState;

// The countdown name building_sector_3 used in the tests ends in this id, so the two have to
// change together.
constexpr const char* kPort = "sector_3";
// What the content's first step of the port, the pier, pays.
constexpr int32_t kPierPrestige = 15;

// A null reference counts as not shown, and a hidden parent hides its child too. Declaring this
// overload here hides the harness's functions of the same name, so the using declaration after it
// brings them back, for windows for example.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}
using sectortest::Shown;

class BuildingUpgradeWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = BootToMap(data.path(), kProgress);
        Player()->UnlockSector("orvo", kPort);
        // Every location of the owned sectors is open and announced before the
        // steps pay their prestige, so no announcement comes between a step's windows.
        Player()->SetResource(R::PRESTIGE, 1000);
        // With prestige at 1000 the locations open here; the three seconds let their announcements
        // come up and Clear then takes them off the stack.
        Map()->UnlockNewLocations();
        game->StepSeconds(3.0);
        GameManager::WindowManager->Clear();
        AlignToSecond(*game);
    }
    void TearDown() override {
        // The game goes before the statics are reset, so its destruction still finds the managers
        // it was running with.
        game.reset();
        ResetStatics();
    }

    BuildingUpgradeWindow* Window() { return Windows()->BuildingUnlockWindow(); }
    // Returns the live record, so a test can write a state into it and have the next opening start
    // from there. Both the sector and its optional upgrade are dereferenced unchecked; the unlock
    // in SetUp has to have created them.
    BuildingUpgrade& Saved() { return *Player()->GetSectorData("orvo", kPort)->buildingUpgrade; }

    // The show call takes no sector, so the window learns which one to open from
    // GameManager::SectorId, and that has to be set first.
    BuildingUpgradeWindow* Open() {
        GameManager::SectorId = kPort;
        GameManager::UIController->ShowSectorBuildingUpgradeWindow();
        game->StepFrames(2);
        return Window();
    }
    // Taps through the dialog on screen to its end.
    void ReadDialog() {
        // A failed ASSERT in a helper leaves only the helper, and the test that called it runs on.
        ASSERT_TRUE(Stacked(WindowType::DialogWindow));
        auto* dialog = dynamic_cast<DialogWindow*>(Windows()->DialogWindow());
        // The limit of ten taps turns a dialog that never ends into a failed expectation below
        // instead of an endless loop.
        for (int i = 0; i < 10 && Stacked(WindowType::DialogWindow); ++i) {
            dialog->Refresh();
            game->StepFrames(2);
        }
        EXPECT_FALSE(Stacked(WindowType::DialogWindow));
    }
    // One whole step from its dialog: read, renovate, watch.
    void PlayStep() {
        // Needs the step's dialog already on the stack. The two state checks stop the helper
        // before it renovates or watches in the wrong state.
        ReadDialog();
        ASSERT_EQ(Window()->State(), State::RENOVATE);
        Window()->Renovate();
        ASSERT_EQ(Window()->State(), State::WATCH);
        Window()->WatchRewardVideo();
        game->StepFrames(3);
        // This runs the game for a little over three seconds after the ad, so a wait that began
        // with the ad has already lost that much when PlayStep returns.
        DismissAnnouncements();
    }
    // A step's prestige may open a location; its announcement is put away
    // without its close, which would take the building window with it.
    void DismissAnnouncements() {
        game->StepSeconds(3.0);
        // Repeats until none is stacked, since one gain of prestige may announce more than one
        // location.
        while (GameManager::WindowManager->HasWindowType<NewLocationInfoWindow>()) {
            GameManager::WindowManager->RemoveWindowType<NewLocationInfoWindow>();
        }
        game->StepFrames(2);
    }
    // The app away for that long: the countdowns lose the time on return.
    void AwayFor(double seconds) {
        // The clock jumps only while the game is paused, as on a real absence. The two seconds
        // after the return let an expired countdown finish and the window react, so AwayFor(601)
        // ends a wait of 600.
        game->Pause();
        game->JumpWallClock(seconds);
        game->Resume();
        game->StepSeconds(2.0);
    }
    // The port's next level with `count` steps, each with the port's dialog and
    // 5 x its number in prestige, and a wait of `wait` seconds at level 0.
    void SetSteps(int count, int32_t wait) {
        // Changes the loaded content in place. The tests call it before Open, so the window builds
        // its rows from the new steps.
        Sector& port = ContentSectorRecord(kPort);
        // The wait belongs to the level the port is at, the steps to the level it is working
        // towards: at level 0 the time comes from entry 0 and the steps from entry 1.
        port.upgrades.at(0).time = wait;
        SectorUpgrade& next = port.upgrades.at(1);
        // Clears the content's own steps first, so slots from count on are left default-made. The
        // count must not exceed MAX_BUILDING_UPGRADE_DATA, or the loop writes past the end.
        next.buildingUpgrade.assign(SectorUpgrade::MAX_BUILDING_UPGRADE_DATA, {});
        const char* names[] = {"port_build_pier", "port_renovate_warehouse", "mill_clear_yard",
                               "mill_fix_wheel"};
        for (int k = 0; k < count; ++k) {
            // For four steps the prestige is 5, 10, 15 and 20. Names start over after the fourth.
            next.buildingUpgrade[static_cast<size_t>(k)] = {
                names[k % 4], {R::PRESTIGE, 5 * (k + 1)}, "dialog_port_build"};
        }
    }

    // Declared before the game, so the directory outlives it. The restart test also relies on
    // this: it destroys the game and boots another on the same data.
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

// Plays a level to its end. Steps one to three pay their own prestige, but the fourth ad brings
// the level's reward instead, so the 20 that SetSteps gives the fourth step is missing from the
// final sum.
TEST_F(BuildingUpgradeWindowTest, ALevelOfFourStepsShowsThreeRowsAndTheFourthAdRaisesTheLevel) {
    SetSteps(4, 600);
    // A third level, so the second has steps and a wait of its own.
    Sector& port = ContentSectorRecord(kPort);
    // Differs from the 600 of level 0, so the rest time at the end shows which level's wait was
    // taken.
    port.upgrades.at(1).time = 900;
    // A copy and not a reference, because push_back may move the vector's elements. It is taken
    // after the time is set and so has the 900 too.
    SectorUpgrade third = port.upgrades.at(1);
    third.level = 2;
    port.upgrades.push_back(third);
    const int32_t prestige = Have(R::PRESTIGE);

    BuildingUpgradeWindow* window = Open();
    EXPECT_EQ(window->State(), State::DIALOG);
    // The strip of rows stays hidden while the dialog is being read.
    EXPECT_FALSE(Shown(window->buildingUpgradeContentPanel));
    ReadDialog();
    // Shown again with its strip: the pictures at both ends, the last step is the level-up.
    ASSERT_EQ(window->Items().size(), 3u);
    EXPECT_EQ(window->Items()[0]->nameText->text(), "1. Build the pier");
    EXPECT_EQ(window->Items()[2]->prestigeValueText->text(), "+15");
    ASSERT_NE(window->EndLevelImageObject(), nullptr);
    // Three rows and the two end pictures make five children.
    EXPECT_EQ(window->contentTransform->children().size(), 5u);
    EXPECT_EQ(window->titleText->text(), "Old Port");
    EXPECT_TRUE(Shown(window->renovateButton));
    EXPECT_FALSE(Shown(window->watchAdButton));
    EXPECT_FALSE(Shown(window->renovateForPremiumButton));

    // The dialog has been read above, so this step is finished by hand; PlayStep would look for a
    // dialog and fail.
    window->Renovate();
    window->WatchRewardVideo();
    game->StepFrames(3);
    DismissAnnouncements();
    EXPECT_EQ(Have(R::PRESTIGE), prestige + 5);
    EXPECT_EQ(Saved().buildingUpgradeLevel, 1);
    for (int step = 2; step <= 4; ++step) {
        AwayFor(601);
        ASSERT_EQ(window->State(), State::DIALOG) << step;
        PlayStep();
    }
    // The fourth ad: the level rises, the windows close, step 0 waits for the new level's time.
    game->StepSeconds(1.0);
    // The step counter starts again at 0 as the level goes up, and the new level begins with a
    // wait, not with a dialog.
    EXPECT_EQ(Player()->GetSectorData("orvo", kPort)->upgradeLevel, 1);
    EXPECT_EQ(Saved().buildingUpgradeLevel, 0);
    EXPECT_EQ(Saved().state, State::WAIT);
    // Around four seconds have run since the ad, three in PlayStep and one here, so about 896 are
    // left, within the tolerance of 6.
    EXPECT_NEAR(Upgrades()->GetRestBuildingWaitTime("orvo", kPort), 900, 6);
    EXPECT_FALSE(Stacked(WindowType::BuildingUpgradeWindow));
    // Three steps paid 5, 10 and 15; the level itself pays its first reward.
    EXPECT_EQ(Have(R::PRESTIGE), prestige + 5 + 10 + 15 + port.upgrades.at(1).rewards[0].value);
    EXPECT_NE(Tooltips()->GetUpgradeTooltip(kPort), nullptr);
}

// The ad is watched with no wait before it, so the prestige comes first and the wait follows. The
// next step is offered only once that wait is over.
TEST_F(BuildingUpgradeWindowTest,
       AnAdRightAfterRenovatingPaysAtOnceAndTheWaitsEndOpensTheNextDialog) {
    SetSteps(3, 600);
    const int32_t prestige = Have(R::PRESTIGE);
    BuildingUpgradeWindow* window = Open();
    PlayStep();
    EXPECT_EQ(Have(R::PRESTIGE), prestige + 5);
    EXPECT_EQ(window->State(), State::WAIT);
    EXPECT_NEAR(window->RestTime(), 600, 6);
    EXPECT_TRUE(Shown(window->timeButton));
    EXPECT_FALSE(Shown(window->watchAdButton));
    // About 597 of the 600 seconds are left, which is 9 minutes and some seconds, so the text
    // begins with 09.
    EXPECT_EQ(window->timeButtonText->text().substr(0, 2), "09");
    EXPECT_NEAR(GameManager::TimeManager->GetSeconds("building_sector_3"), 600, 6);
    // The done mark of the first row fades in.
    game->StepSeconds(1.0);
    EXPECT_FLOAT_EQ(window->Items()[0]->MarkAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(window->Items()[1]->MarkAlpha(), 0.0f);
    // The map shows the same wait.
    EXPECT_NE(Tooltips()->GetUpgradeTooltip(kPort), nullptr);
    // During the wait the map shows the upgrade bubble and not the one for a video.
    EXPECT_EQ(Tooltips()->GetVideoTooltip(kPort), nullptr);

    AwayFor(601);
    EXPECT_EQ(window->State(), State::DIALOG);
    EXPECT_TRUE(Stacked(WindowType::DialogWindow));
    EXPECT_EQ(Saved().state, State::DIALOG);
}

// The saved wait ran for 60 seconds and ended 40 seconds ago. The window has to notice this while
// opening, without a countdown running out first.
TEST_F(BuildingUpgradeWindowTest, OpeningInWaitWithItsEndPassedOpensTheNextDialogDirectly) {
    // The level counts finished steps, so 1 also is the zero-based index of the step now due, the
    // second.
    Saved().buildingUpgradeLevel = 1;
    Saved().state = State::WAIT;
    const int64_t now = Common::UTCNowTimestamp();
    Saved().startUpgradeTime = Helper::ToDateTimeText(now - 100, Common::Clock());
    Saved().endUpgradeTime = Helper::ToDateTimeText(now - 40, Common::Clock());
    SetSteps(3, 60);
    BuildingUpgradeWindow* window = Open();
    EXPECT_EQ(window->State(), State::DIALOG);
    EXPECT_EQ(window->PendingDialog(), "dialog_port_build");
    EXPECT_TRUE(Stacked(WindowType::DialogWindow));
    ReadDialog();
    EXPECT_EQ(window->State(), State::RENOVATE);
    EXPECT_EQ(window->CurrentBuildingUpgrade(), 1);
}

TEST_F(BuildingUpgradeWindowTest, AStepWithoutLinesGoesStraightToItsRenovation) {
    // The content's second step of the port has no dialog.
    Saved().buildingUpgradeLevel = 1;
    // No end time is written here, and the opening still treats the wait as over.
    Saved().state = State::WAIT;
    BuildingUpgradeWindow* window = Open();
    EXPECT_FALSE(Stacked(WindowType::DialogWindow));
    EXPECT_EQ(window->State(), State::RENOVATE);
    EXPECT_TRUE(Shown(window->renovateButton));
}

// Outside the tutorial an unpaid ad leaves the step in WATCH, and an unavailable one also opens
// the no-ad window. In the tutorial both answers pay the step's 15 and start the wait, with no ad
// window and no report.
TEST_F(BuildingUpgradeWindowTest,
       AdsThatDoNotPayCountAsPaidOnlyInTheTutorialAndThenWithoutReports) {
    struct Case {
        const char* name;
        bool tutorial;
        bool available;
        bool paid;
        bool noAdWindow;
    };
    for (const Case& c : {Case{"declined", false, true, false, false},
                          Case{"unavailable", false, false, false, true},
                          Case{"declined in the tutorial", true, true, true, false},
                          Case{"unavailable in the tutorial", true, false, true, false}}) {
        SCOPED_TRACE(c.name);
        // Puts the port back to its first step, since an earlier case may have paid it. The
        // windows are cleared as well, so Open starts from the fresh record.
        Saved() = BuildingUpgrade{};
        GameManager::WindowManager->Clear();
        const int32_t prestige = Have(R::PRESTIGE);
        BuildingUpgradeWindow* window = Open();
        ReadDialog();
        window->Renovate();
        // Set only after the renovation, so the flag affects nothing but the answer to the ad. It
        // is taken back before the next case.
        GameManager::NewTutorialManager->InTutorialMode = c.tutorial;
        // What the ad service answers.
        if (c.available) {
            window->OnRewardDeclined();
        } else {
            window->OnRewardUnavailable();
        }
        game->StepFrames(3);
        EXPECT_EQ(Have(R::PRESTIGE), prestige + (c.paid ? kPierPrestige : 0));
        EXPECT_EQ(window->State(), c.paid ? State::WAIT : State::WATCH);
        EXPECT_EQ(Saved().buildingUpgradeLevel, c.paid ? 1 : 0);
        EXPECT_EQ(Stacked(WindowType::NoAdWindow), c.noAdWindow);
        GameManager::NewTutorialManager->InTutorialMode = false;
        game->StepFrames(2);
        // The report files are shared by the cases, so a zero here also covers the cases before.
        EXPECT_EQ(Count(Reports(data.path(), "engine_analytics"), "watch_ad:port_small_upgrade"),
                  0);
        EXPECT_EQ(Count(Reports(data.path(), "app_analytics"), "watch_ad:great_port_upgrade"), 0);
    }
    // A second answer of the same ad pays nothing more.
    Saved() = BuildingUpgrade{};
    GameManager::WindowManager->Clear();
    BuildingUpgradeWindow* window = Open();
    ReadDialog();
    window->Renovate();
    // Read after the renovation, so the difference below is what the two grants paid: 15 once, not
    // 30.
    const int32_t prestige = Have(R::PRESTIGE);
    window->OnRewardGranted();
    window->OnRewardGranted();
    EXPECT_EQ(Have(R::PRESTIGE), prestige + kPierPrestige);
    EXPECT_EQ(Saved().buildingUpgradeLevel, 1);
}

// In this state the countdown and the ad button are offered together. The current step's ad is
// still to be watched, so the end of the wait leads to WATCH and not to the next dialog.
TEST_F(BuildingUpgradeWindowTest, ASavedWaitWatchShowsTheWaitAndTheAdAndTurnsToWatchAtItsEnd) {
    Saved().state = State::WAIT_WATCH;
    const int64_t now = Common::UTCNowTimestamp();
    Saved().startUpgradeTime = Helper::ToDateTimeText(now, Common::Clock());
    Saved().endUpgradeTime = Helper::ToDateTimeText(now + 20, Common::Clock());
    BuildingUpgradeWindow* window = Open();
    EXPECT_EQ(window->State(), State::WAIT_WATCH);
    EXPECT_TRUE(Shown(window->timeButton));
    EXPECT_TRUE(Shown(window->watchAdButton));
    EXPECT_FALSE(Shown(window->renovateButton));
    EXPECT_FALSE(Shown(window->debugPanel));
    // Only two frames have passed since the end time was set, so a tolerance of 1 is enough here.
    EXPECT_NEAR(GameManager::TimeManager->GetSeconds("building_sector_3"), 20, 1);
    AwayFor(30);
    EXPECT_EQ(window->State(), State::WATCH);
    EXPECT_FALSE(Shown(window->timeButton));
    EXPECT_TRUE(Shown(window->watchAdButton));
    EXPECT_FALSE(Stacked(WindowType::DialogWindow));
}

// With the window closed, the end of the wait removes the map's bubble but leaves WAIT in the
// record. It is the next opening that moves the step on to its dialog.
TEST_F(BuildingUpgradeWindowTest, AWaitEndingWhileTheWindowIsClosedClearsTheBubbleAndKeepsWait) {
    SetSteps(3, 120);
    Open();
    PlayStep();
    GameManager::UIController->CloseCurrentWindow();
    game->StepFrames(2);
    // Both checks make sure the window is gone and the bubble is there before the wait ends;
    // otherwise the later checks would prove nothing.
    ASSERT_FALSE(Stacked(WindowType::BuildingUpgradeWindow));
    ASSERT_NE(Tooltips()->GetUpgradeTooltip(kPort), nullptr);
    AwayFor(121);
    EXPECT_EQ(Tooltips()->GetUpgradeTooltip(kPort), nullptr);
    EXPECT_EQ(Saved().state, State::WAIT);
    EXPECT_TRUE(Map()->notificationImage->gameObject()->activeSelf());
    // The next opening starts the next step with its dialog.
    BuildingUpgradeWindow* window = Open();
    EXPECT_EQ(window->State(), State::DIALOG);
    EXPECT_TRUE(Stacked(WindowType::DialogWindow));
}

// The wait is kept as saved times, so a new process can pick it up. Read before the step is
// played, the start time is slightly earlier than the wait's own start.
TEST_F(BuildingUpgradeWindowTest, AWaitRunsOnAcrossARestart) {
    const int64_t started = game->wallClock().NowUnixMs();
    Open();
    PlayStep();  // the content's 30 s wait
    Player()->SaveData();
    game.reset();
    // Booting 10 seconds after the start leaves about 20 of the 30 seconds. The bounds of 10 and
    // 22 below allow for the time that booting and the played step take.
    game = RebootAt(data.path(), started + 10'000);
    // The map's bubble from the saved times, and the window's own countdown.
    UpgradeTooltip* bubble = Tooltips()->GetUpgradeTooltip(kPort);
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->UpgradeBuilding());
    EXPECT_FALSE(bubble->Finished());
    // Windows of the old game are gone with it, so the pointer has to be fetched again.
    BuildingUpgradeWindow* window = Open();
    EXPECT_EQ(window->State(), State::WAIT);
    EXPECT_GT(window->RestTime(), 10);
    EXPECT_LT(window->RestTime(), 22);
    EXPECT_EQ(window->CurrentBuildingUpgrade(), 1);
    EXPECT_GT(GameManager::TimeManager->GetSeconds("building_sector_3"), 10);
}

// The end of a dialog is announced by an event that carries no dialog name, so the window must not
// take it for the end of its own dialog.
TEST_F(BuildingUpgradeWindowTest, AnotherDialogsEndLeavesThePortsCycleAlone) {
    BuildingUpgradeWindow* window = Open();
    ASSERT_EQ(window->State(), State::DIALOG);
    // Another dialog of the game runs to its end meanwhile.
    DialogManager* dialogs = GameManager::DialogManager.Get();
    dialogs->Create("dialog_lucy_intro", nullptr, false);
    for (int i = 0; i < 10; ++i) {
        dialogs->NextDialog();
    }
    game->StepFrames(2);
    EXPECT_EQ(window->State(), State::DIALOG);
    EXPECT_EQ(Saved().state, State::DIALOG);
    EXPECT_TRUE(Stacked(WindowType::DialogWindow));
    // A bare completion event in another state changes nothing either.
    GameManager::WindowManager->Clear();
    // Opening in RENOVATE shows no dialog, so the event dispatched next has nothing of the port's
    // to complete.
    Saved().state = State::RENOVATE;
    window = Open();
    GameManager::EventManager->Dispatch(EventManager::DIALOG_COMPLETED);
    game->StepFrames(2);
    EXPECT_EQ(window->State(), State::RENOVATE);
    EXPECT_TRUE(Stacked(WindowType::BuildingUpgradeWindow));
}

// The same popup object serves all cases, so each one also shows that nothing of the case before
// is left. The last sector has neither picture nor texts and must come out empty.
TEST_F(BuildingUpgradeWindowTest, ThePortPopupsShowTheirPictureAndTextsAndLeadIntoTheWindow) {
    struct Case {
        const char* id;
        const char* sprite;
        const char* name;
        const char* text;
    };
    UnlockBuildingUpgradeSectorWindow* popup = Windows()->UnlockBuildingUpgradeSectorWindow();
    ASSERT_NE(popup, nullptr);
    for (const Case& c :
         {Case{"sector_3", "sector_3_port", "THE GREAT RIVER PORT",
               "Ships will soon dock here again. Help the harbour folk bring the old port back to "
               "life!"},
          Case{"sector_16", "sector_16_port", "GARDEN TEMPLE LANDING",
               "A quiet landing by the temple gardens. Restore it step by step and the boats will "
               "return."},
          Case{"sector_46", nullptr, "", ""}}) {
        SCOPED_TRACE(c.id);
        GameManager::UIController->ShowUnlockBuildingUpgradeSectorWindow(c.id);
        game->StepFrames(2);
        ASSERT_TRUE(Shown(popup));
        if (c.sprite != nullptr) {
            ASSERT_TRUE(popup->locationImage->sprite());
            EXPECT_EQ(popup->locationImage->sprite()->name, c.sprite);
        } else {
            EXPECT_FALSE(popup->locationImage->sprite());
        }
        EXPECT_EQ(popup->locationNameText->displayedText(), c.name);
        EXPECT_EQ(popup->youHaveUnlockedText->text(), c.text);
        popup->Close();
        game->StepFrames(2);
    }
    GameManager::UIController->ShowUnlockBuildingUpgradeSectorWindow(kPort);
    game->StepFrames(2);
    // Emptied so that the port can't be left over from earlier: the window gets its sector from
    // the popup's own one.
    GameManager::SectorId.clear();
    popup->ExploreLocation();
    game->StepFrames(2);
    EXPECT_FALSE(Shown(popup));
    EXPECT_EQ(Window()->SectorId(), kPort);
    EXPECT_EQ(Window()->State(), State::DIALOG);
    EXPECT_TRUE(Stacked(WindowType::DialogWindow));
}

}  // namespace
}  // namespace game
