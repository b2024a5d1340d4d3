/*
 * Plays steps 9 to 15 of the tutorial in a booted game by tapping the copied buttons, and checks
 * the completed steps, the player's data and the scene after each part. Tests that start midway
 * mark the earlier steps as done and load the map again, which then starts the step that is due.
 * Finishing a step usually opens the window or scene in which the next one begins, so the order of
 * taps and waits has to be kept. One test takes the same road after a skip, where the windows must
 * work without the steps.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "engine/ui/Text.h"
#include "game/hidden_object/SummaryWindow.h"
#include "game/localization/LanguageManager.h"
#include "game/map/building/BuildingUpgradeWindow.h"
#include "game/map/building/UnlockBuildingUpgradeSectorWindow.h"
#include "game/map/changing/ChangingWindow.h"
#include "game/map/prestige/NewLocationInfoWindow.h"
#include "game/map/tooltips/TooltipController.h"
#include "game/map/unlock/SectorUnlockWindow.h"
#include "game/save/PlayerManager.h"
#include "game/save/records/MapRecords.h"
#include "game/story/dialog/DialogWindow.h"
#include "game/story/scripted/Cutscene01Part2Controller.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/steps/TutorialStep10Controller.h"
#include "game/tutorial/steps/TutorialStep11Controller.h"
#include "game/tutorial/steps/TutorialStep12Controller.h"
#include "game/tutorial/steps/TutorialStep13Controller.h"
#include "game/tutorial/steps/TutorialStep14Controller.h"
#include "game/tutorial/steps/TutorialStep15Controller.h"
#include "game/tutorial/steps/TutorialStep9Controller.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "tests/game/hidden_object/HoPlayHarness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

// The tour's port as a new player meets it after the second scene: back to
// the map, the flight to the port, its unlock, its building, the building's
// dialog and the first renovation with its free ad.
namespace game {
namespace {

using namespace hoplay;
using M = NewTutorialManager;

// Keeps one pointer to the tutorial manager, which is read again after the map is loaded. The
// player is fetched anew by Player() at each use.
class TutorialPort : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        game = Boot(LANTERNHALL_DEFAULT_CONTENT_URL, data.path());
        ASSERT_TRUE(RunToMap(*game));
        tutorial = GameManager::NewTutorialManager.Get();
    }
    void TearDown() override {
        game.reset();
        ResetStatics();
    }

    // The tour done up to `last`, with what its two scenes earned, and the map again.
    void DoneUpTo(int last) {
        // Steps are counted from 1 and `last` is included. Marking them does not play them, so
        // what playing would have left behind has to be set by hand, here the two stars and in
        // some tests an unlocked sector.
        for (int i = 1; i <= last; ++i) {
            tutorial->AddCompletedStep("step" + std::to_string(i));
        }
        Player()->SetResource(Config::Resources::STARS, 2);
        // The step that is due starts with the map: after DoneUpTo(9), step 10 is active once the
        // map has come up.
        game->LoadScene(Config::MAP_SCENE_ID);
        ASSERT_TRUE(RunToMap(*game));
        tutorial = GameManager::NewTutorialManager.Get();
    }

    static PlayerManager* Player() { return GameManager::PlayerManager.Get(); }
    void TapNamed(const std::string& name) {
        std::vector<engine::GameObject*> found = engine::ScriptRunner::FindTappable(name);
        ASSERT_EQ(found.size(), 1u) << name << "; " << engine::ScriptRunner::DescribeScreen();
        // Layout is brought up to date first, since the tap goes to the object's computed centre.
        engine::Canvas::ForceUpdateCanvases();
        auto* rt = engine::RectTransform::Of(found[0]->transform());
        engine::Canvas* canvas = found[0]->GetComponentInParent<engine::Canvas>();
        game->Tap(canvas->rootCanvas()->CanvasToScreen().Apply(rt->WorldCenter()));
    }
    // The screen's upper left, clear of every copy of these steps.
    void TapBeside() { game->Tap({60.0f, 900.0f}); }
    bool PopupShows(TutorialPopup* popup, const std::string& key) {
        // A missing or hidden popup counts as not showing. The text is compared with the localized
        // entry for the key, so the check does not depend on the language.
        return popup != nullptr && popup->gameObject()->activeInHierarchy() &&
               popup->descText->text() == GameManager::LanguageManager->GetLockit(key);
    }
    // Three taps beside the hole: the overlay darkens once, over 0.5 s, and
    // the later taps do not start it again.
    void ExpectOneDarkening(engine::Spotlight* overlay, const bool& flag) {
        ASSERT_NE(overlay, nullptr);
        // The flag is a reference to the step's own member, so the check after the tap sees the
        // new value; a copy taken at the call would stay false.
        EXPECT_FALSE(flag);
        EXPECT_FLOAT_EQ(overlay->fillColor.a, M::FirstShapeFillColorAlpha);
        TapBeside();
        // A little longer than the fade of 0.5 s, so the darker alpha is reached exactly.
        game->StepSeconds(0.6);
        EXPECT_TRUE(flag);
        EXPECT_FLOAT_EQ(overlay->fillColor.a, M::SecondShapeFillColorAlpha);
        TapBeside();
        // One step is enough to expose a restarted fade, as its alpha would drop below the final
        // value at once.
        game->Step();
        TapBeside();
        game->Step();
        EXPECT_FLOAT_EQ(overlay->fillColor.a, M::SecondShapeFillColorAlpha);
    }
    // The lines of the dialog shown now, read to its end.
    void ReadTheDialog() {
        ASSERT_TRUE(Until(
            *game,
            [this] {
                // The condition does the reading itself: each check taps the button once, lets 0.3
                // s pass and then looks again. It ends as soon as no button can be tapped, so it
                // also succeeds at once when no dialog is open.
                if (engine::ScriptRunner::FindTappable("DialogNextButton").size() == 1) {
                    TapNamed("DialogNextButton");
                    game->StepSeconds(0.3);
                }
                return engine::ScriptRunner::FindTappable("DialogNextButton").empty();
            },
            900, "the dialog's end"));
    }
    // May be null when the player has no data for the sector, so the long test asserts it before
    // use.
    const SectorData* Port() const { return Player()->GetSectorData("orvo", "sector_3"); }
    int WatchAdLines() const {
        int n = 0;
        std::ifstream in(data.path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            // A plain text search, not a parse: a line counts once however often the words occur
            // in it. Without a log file the count is zero.
            n += line.find("watch_ad") != std::string::npos ? 1 : 0;
        }
        return n;
    }
    template <typename T>
    T* Window() const {
        // Inactive objects are included, so a closed window is found too. Where it matters that a
        // window is visible, the caller checks activeInHierarchy or the window stack.
        return engine::GameObject::FindObjectOfType<T>(true);
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    NewTutorialManager* tutorial = nullptr;
};

TEST_F(TutorialPort, TheSecondScenesSummaryStartsDarkAndOnlyItsCopyLeadsBackToTheMap) {
    // The steps are marked without loading the map again, unlike in DoneUpTo, because the test
    // goes straight into the scene.
    for (int i = 1; i <= 8; ++i) {
        tutorial->AddCompletedStep("step" + std::to_string(i));
    }
    ASSERT_TRUE(StartPlay(*game, "greenhouse"));
    ASSERT_TRUE(FindAll(*game));
    // Dialogs, the special item's window and items still left can come in varying order, so each
    // round handles whatever can be tapped, until step 9 is active.
    ASSERT_TRUE(Until(
        *game,
        [this] {
            if (engine::ScriptRunner::FindTappable("DialogNextButton").size() == 1) {
                TapNamed("DialogNextButton");
            }
            if (engine::ScriptRunner::FindTappable("SpecialItemOkButton").size() == 1) {
                TapNamed("SpecialItemOkButton");
            }
            if (HoItem* item = TappableItem()) {
                TapItem(*game, item);
            }
            return tutorial->Step9 && tutorial->Step9->gameObject()->activeSelf();
        },
        9000, "step 9 in the summary"));
    TutorialStep9Controller* step9 = tutorial->Step9.Get();
    // This step has no light phase: both alphas start at their darker values, so the tap beside
    // the hole below has nothing left to darken.
    EXPECT_FLOAT_EQ(step9->circleBlend->fillColor.a, M::SecondShapeFillColorAlpha);
    EXPECT_FLOAT_EQ(step9->circleBlend->outlineColor.a, M::SecondShapeOutlineColorAlpha);
    game->StepSeconds(0.3);
    // The text keys do not follow the step numbers: step 9 shows tutorial_step_8, step 10 shows 9
    // and then 10, step 12 shows 12a, step 13 shows 12b and step 15 shows 14.
    EXPECT_TRUE(PopupShows(step9->popup.Get(), "tutorial_step_8"));
    EXPECT_EQ(step9->circleBlend->cutout(), TutorialStep9Controller::Hole);
    // A tap beside the hole changes nothing.
    TapBeside();
    game->StepSeconds(0.6);
    EXPECT_FLOAT_EQ(step9->circleBlend->fillColor.a, M::SecondShapeFillColorAlpha);
    EXPECT_TRUE(step9->gameObject()->activeSelf());
    EXPECT_FALSE(tutorial->IsTutorialCompleted("step9"));
    // The game scene is still the active one, so the stray tap did not lead back to the map.
    EXPECT_EQ(engine::Engine::Get().scenes().activeSceneIndex(), Config::GAME_SCENE_ID);

    TapNamed("backToMapButton");
    game->Step();
    EXPECT_TRUE(tutorial->IsTutorialCompleted("step9"));
    ASSERT_TRUE(RunToMap(*game));
    // The map goes on with the port button's copy.
    tutorial = GameManager::NewTutorialManager.Get();
    // The save now holds nine completed steps, so the map start brings step 10 without any help
    // from the test.
    ASSERT_TRUE(tutorial->Step10);
    EXPECT_TRUE(tutorial->Step10->gameObject()->activeSelf());
}

// One continuous run through steps 10 to 14. Each part relies on the selection, the windows and
// the unlocks the previous one left, so a part cannot be moved or run alone.
TEST_F(TutorialPort, TheFlightUnlockExplorationDialogAndFreeRenovationOfThePort) {
    DoneUpTo(9);
    // Step 10, first part: the port button's copy; the tooltips hidden.
    TutorialStep10Controller* step10 = tutorial->Step10.Get();
    ASSERT_NE(step10, nullptr);
    ASSERT_TRUE(step10->gameObject()->activeSelf());
    // Step 10 has two parts, each with its own overlay, popup and darkening flag; currentStep
    // tells which is running.
    EXPECT_EQ(step10->currentStep, 1);
    // The real tooltips stay hidden through both parts and the flight, and return when the step
    // completes. Until then only the copy of the unlock tooltip can be tapped.
    EXPECT_FALSE(GameManager::TooltipController->IsVisible());
    game->StepSeconds(0.3);
    EXPECT_TRUE(PopupShows(step10->popup.Get(), "tutorial_step_9"));
    ExpectOneDarkening(step10->circleBlend.Get(), step10->darkerBlend);
    TapNamed("gotoPortButton");
    game->Step();
    // The flight is no completion, and the overlay stays, clear, meanwhile.
    EXPECT_FALSE(tutorial->IsTutorialCompleted("step10"));
    EXPECT_TRUE(step10->circleBlend->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(step10->circleBlend->fillColor.a, 0.0f);
    EXPECT_FALSE(GameManager::TooltipController->IsVisible());

    // Second part once the camera is at the port: the unlock tooltip's copy.
    ASSERT_TRUE(Until(
        *game, [&] { return step10->currentStep == 2; }, 900, "the flight's end"));
    game->StepSeconds(0.3);
    EXPECT_FALSE(step10->circleBlend->gameObject()->activeSelf());
    EXPECT_TRUE(PopupShows(step10->popup2.Get(), "tutorial_step_10"));
    EXPECT_FALSE(GameManager::TooltipController->IsVisible());
    ExpectOneDarkening(step10->circleBlend2.Get(), step10->darkerBlend2);
    TapNamed("unlockTooltipButton");
    game->Step();
    EXPECT_TRUE(tutorial->IsTutorialCompleted("step10"));
    EXPECT_TRUE(GameManager::TooltipController->IsVisible());
    // The selected sector is what the unlock window and the following steps work on.
    EXPECT_EQ(GameManager::SectorId, "sector_3");

    // Step 11 in the unlock window.
    game->StepSeconds(0.5);
    // The tap on the copy opened the real window, which has to be the topmost one before step 11
    // can be judged.
    ASSERT_TRUE(GameManager::WindowManager->IsLastWindow(Window<SectorUnlockWindow>()));
    TutorialStep11Controller* step11 = tutorial->Step11.Get();
    ASSERT_NE(step11, nullptr);
    ASSERT_TRUE(step11->gameObject()->activeSelf());
    EXPECT_TRUE(PopupShows(step11->popup.Get(), "tutorial_step_11"));
    ExpectOneDarkening(step11->circleBlend.Get(), step11->darkerBlend);
    // Checked on both sides of the tap, so the unlock is shown to come from the copy and not from
    // opening the window.
    EXPECT_FALSE(Player()->IsSectorUnlocked("orvo", "sector_3"));
    TapNamed("unlockButton");
    game->Step();
    EXPECT_TRUE(tutorial->IsTutorialCompleted("step11"));
    EXPECT_TRUE(Player()->IsSectorUnlocked("orvo", "sector_3"));

    // Step 12 in the port's popup: its dim while it opens, then the explore copy.
    game->StepSeconds(0.5);
    ASSERT_TRUE(
        GameManager::WindowManager->IsLastWindow(Window<UnlockBuildingUpgradeSectorWindow>()));
    TutorialStep12Controller* step12 = tutorial->Step12.Get();
    ASSERT_NE(step12, nullptr);
    ASSERT_TRUE(step12->gameObject()->activeSelf());
    // Half a second in, the temporary dim has given way to the overlay with its hole.
    EXPECT_FALSE(step12->fakeBlend->gameObject()->activeSelf());
    EXPECT_TRUE(PopupShows(step12->popup.Get(), "tutorial_step_12a"));
    EXPECT_EQ(step12->circleBlend->cutout(), TutorialStep12Controller::Hole);
    TapNamed("gotoPortWindowButton");
    game->Step();
    EXPECT_TRUE(tutorial->IsTutorialCompleted("step12"));

    // Step 13 over the building's dialog: one line through the copy.
    game->StepSeconds(0.8);
    TutorialStep13Controller* step13 = tutorial->Step13.Get();
    ASSERT_NE(step13, nullptr);
    ASSERT_TRUE(step13->gameObject()->activeSelf()) << engine::ScriptRunner::DescribeScreen();
    EXPECT_TRUE(PopupShows(step13->popup.Get(), "tutorial_step_12b"));
    // Kept before the tap, because the copy moves the dialog on by one line; a different text
    // afterwards proves that it did.
    const std::string firstLine = Window<DialogWindow>()->dialogText->text();
    // Steps 12 and 13 use the same name for their copies. As TapNamed accepts exactly one match,
    // this also shows that step 12's copy can no longer be tapped.
    TapNamed("gotoPortWindowButton");
    game->StepSeconds(0.3);
    EXPECT_TRUE(tutorial->IsTutorialCompleted("step13"));
    EXPECT_NE(Window<DialogWindow>()->dialogText->text(), firstLine);
    ReadTheDialog();

    // Step 14: the renovation, then the free ad.
    game->StepSeconds(0.5);
    TutorialStep14Controller* step14 = tutorial->Step14.Get();
    ASSERT_NE(step14, nullptr);
    ASSERT_TRUE(step14->gameObject()->activeSelf()) << engine::ScriptRunner::DescribeScreen();
    EXPECT_EQ(step14->currentStep, 1);
    EXPECT_TRUE(PopupShows(step14->popup.Get(), "tutorial_step_13"));
    // The ad button belongs to the second part and must not be offered while the renovation is
    // being explained.
    EXPECT_FALSE(step14->watchAdButton->gameObject()->activeSelf());
    ExpectOneDarkening(step14->circleBlend.Get(), step14->darkerBlend);
    TapNamed("renovateButton");
    game->StepSeconds(0.3);
    // Unlike step 10, both parts share one overlay and one popup. The overlay therefore has to
    // return to its light alpha here, which ExpectOneDarkening checks before its first tap.
    EXPECT_EQ(step14->currentStep, 2);
    EXPECT_EQ(Window<BuildingUpgradeWindow>()->State(), BuildingUpgradeState::WATCH);
    EXPECT_TRUE(PopupShows(step14->popup.Get(), "tutorial_step_13a"));
    EXPECT_EQ(step14->watchAdTitleText->text(),
              GameManager::LanguageManager->GetLockit("renovate") + "<sprite=0>");
    // With the premium button hidden, the free ad is the only way on, and it stays hidden once the
    // step is finished.
    EXPECT_FALSE(step14->renovateForPremiumButton->gameObject()->activeSelf());
    // The second part darkens once again, on its own flag.
    ExpectOneDarkening(step14->circleBlend.Get(), step14->darkerBlend2);
    EXPECT_FALSE(tutorial->IsTutorialCompleted("step14"));
    TapNamed("watchAdButton");
    game->Step();
    EXPECT_TRUE(tutorial->IsTutorialCompleted("step14"));
    EXPECT_FALSE(tutorial->InTutorialMode);
    EXPECT_FALSE(step14->renovateForPremiumButton->gameObject()->activeSelf());
    ASSERT_NE(Port(), nullptr);
    // The upgrade record is optional, so its presence is asserted before the level is read.
    ASSERT_TRUE(Port()->buildingUpgrade.has_value());
    EXPECT_EQ(Port()->buildingUpgrade->buildingUpgradeLevel, 1);
    // Granted by the tour: no ad was shown and none is reported.
    EXPECT_EQ(WatchAdLines(), 0);
}

TEST_F(TutorialPort, TheRenovationStepWithoutASectorWorksOnThePort) {
    DoneUpTo(13);
    // DoneUpTo only marks the steps; the sector itself is still locked and has to be opened for
    // the building's window.
    Player()->UnlockSector("orvo", "sector_3");
    GameManager::SectorId.clear();
    // With no sector selected, the window and the step have nothing to go by. By the time step 14
    // is active, sector_3 has been filled in, and the renovation lands on the port.
    GameManager::UIController->ShowSectorBuildingUpgradeWindow();
    game->StepSeconds(0.5);
    // The building's dialog comes before the renovation and has to be read through, or step 14
    // does not start.
    ReadTheDialog();
    game->StepSeconds(0.5);
    TutorialStep14Controller* step14 = tutorial->Step14.Get();
    ASSERT_NE(step14, nullptr);
    ASSERT_TRUE(step14->gameObject()->activeSelf()) << engine::ScriptRunner::DescribeScreen();
    EXPECT_EQ(GameManager::SectorId, "sector_3");
    TapNamed("renovateButton");
    game->StepSeconds(0.3);
    TapNamed("watchAdButton");
    game->Step();
    EXPECT_TRUE(tutorial->IsTutorialCompleted("step14"));
    EXPECT_EQ(Port()->buildingUpgrade->buildingUpgradeLevel, 1);
}

TEST_F(TutorialPort, AfterASkipThePortsWindowsShowOnlyTheirOwnContent) {
    DoneUpTo(9);
    // The skip happens while step 10 is running. The map is then loaded again, so the checks start
    // from a map that knows the tutorial as finished.
    tutorial->SkipTutorial();
    ASSERT_TRUE(tutorial->IsAllCompleted());
    game->LoadScene(Config::MAP_SCENE_ID);
    ASSERT_TRUE(RunToMap(*game));
    tutorial = GameManager::NewTutorialManager.Get();
    // Passes when the step does not exist as well as when it exists but is inactive; the same
    // holds for the checks on steps 11 to 14.
    EXPECT_FALSE(tutorial->Step10 && tutorial->Step10->gameObject()->activeSelf());
    // The port's own way: its unlock window, its popup, its building with the dialog.
    GameManager::SectorId = "sector_3";
    GameManager::UIController->ShowSectorUnlockWindow(false);
    game->StepSeconds(0.5);
    EXPECT_FALSE(tutorial->Step11 && tutorial->Step11->gameObject()->activeSelf());
    // This is the window's own button, as is ExploreButton below. The tour taps unlockButton and
    // gotoPortWindowButton, the copies.
    TapNamed("UnlockButton");
    game->StepSeconds(0.8);
    EXPECT_FALSE(tutorial->Step12 && tutorial->Step12->gameObject()->activeSelf());
    TapNamed("ExploreButton");
    game->StepSeconds(0.8);
    EXPECT_FALSE(tutorial->Step13 && tutorial->Step13->gameObject()->activeSelf());
    ReadTheDialog();
    game->StepSeconds(0.5);
    EXPECT_FALSE(tutorial->Step14 && tutorial->Step14->gameObject()->activeSelf());
    // The window stays in its ordinary first state; only the button within it can lead on to the
    // ad.
    EXPECT_EQ(Window<BuildingUpgradeWindow>()->State(), BuildingUpgradeState::RENOVATE);
    EXPECT_FALSE(tutorial->InTutorialMode);
}

TEST_F(TutorialPort, TheRenovationsRewardOpensTheRailwayTowerWhoseStepGoesStraightIntoItsStory) {
    DoneUpTo(13);
    // What the tour's first scene and upgrade left: the letter, 10 prestige, the greenhouse.
    Player()->Inventory().AddToInventory("orvo", "sector_46", "lucys_trunk", "old_letter");
    // The 10 prestige alone do not open the tower, as the check before the ad shows. It takes the
    // renovation's reward on top of them.
    Player()->AddResource(Config::Resources::PRESTIGE, 10);
    Player()->UnlockLocation("orvo", "sector_46", "greenhouse");
    Player()->UnlockSector("orvo", "sector_3");
    GameManager::SectorId = "sector_3";
    GameManager::UIController->ShowSectorBuildingUpgradeWindow();
    game->StepSeconds(0.5);
    ReadTheDialog();
    game->StepSeconds(0.5);
    TapNamed("renovateButton");
    game->StepSeconds(0.3);
    EXPECT_FALSE(Player()->IsLocationUnlocked("orvo", "sector_46", "railway_tower_2"));
    TapNamed("watchAdButton");
    game->Step();
    ASSERT_TRUE(tutorial->IsTutorialCompleted("step14"));

    // The reward's prestige opens the tower, announced with step 15 over it.
    NewLocationInfoWindow* window = nullptr;
    ASSERT_TRUE(Until(
        *game,
        [&] {
            // The pointer is captured by reference, so the window found in the last round is the
            // one examined after the wait. It is tested for null because the window may not exist
            // in earlier rounds.
            window = Window<NewLocationInfoWindow>();
            return window != nullptr && window->gameObject()->activeInHierarchy() &&
                   tutorial->Step15 && tutorial->Step15->gameObject()->activeSelf();
        },
        1200, "the railway tower's announcement"))
        << engine::ScriptRunner::DescribeScreen();
    EXPECT_EQ(window->locationId, "railway_tower_2");
    EXPECT_TRUE(Player()->IsLocationUnlocked("orvo", "sector_46", "railway_tower_2"));
    TutorialStep15Controller* step15 = tutorial->Step15.Get();
    EXPECT_TRUE(tutorial->InTutorialMode);
    game->StepSeconds(0.3);
    EXPECT_TRUE(PopupShows(step15->popup.Get(), "tutorial_step_14"));
    EXPECT_EQ(step15->circleBlend->cutout(), TutorialStep15Controller::Hole);
    // The popup's content fades in before its background does, so the dim can only be judged after
    // a longer wait. Anything above zero is enough.
    game->StepSeconds(0.8);
    EXPECT_GT(step15->popup->backgroundImage->color().a, 0.0f) << "the re-show fades the dim in";
    ExpectOneDarkening(step15->circleBlend.Get(), step15->darkerBlend);

    // Whatever sector the map had selected; nothing is paid on this road.
    GameManager::SectorId = "sector_3";
    // Both balances are read right before the tap, so the renovation's rewards cannot blur the
    // comparison.
    const int energy = Player()->GetResource(Config::Resources::ENERGY);
    const int coins = Player()->GetResource(Config::Resources::MAIN_CURRENCY);
    TapNamed("gotoRailwayTowerButton");
    game->Step();
    EXPECT_TRUE(tutorial->IsTutorialCompleted("step15"));
    EXPECT_FALSE(tutorial->InTutorialMode);
    // The test had selected sector_3 on purpose: the step has to set the tower's sector itself and
    // not rely on the one selected on the map.
    EXPECT_EQ(GameManager::SectorId, "sector_46");
    EXPECT_EQ(GameManager::LocationId, "railway_tower_2");
    EXPECT_EQ(Player()->GetResource(Config::Resources::ENERGY), energy);
    EXPECT_EQ(Player()->GetResource(Config::Resources::MAIN_CURRENCY), coins);
    ASSERT_TRUE(Until(
        *game,
        [] {
            // The scene's index does not say which story is playing, so the controller of this one
            // has to be present too.
            return engine::Engine::Get().scenes().activeSceneIndex() == Config::CUTSCENE_SCENE_ID &&
                   engine::GameObject::FindObjectOfType<Cutscene::Cutscene01Part2Controller>() !=
                       nullptr;
        },
        4000, "the railway tower's story"));
    // The list window may be absent or merely closed; only a visible one fails the check. The
    // first lookup guards the second against null.
    EXPECT_FALSE(engine::GameObject::FindObjectOfType<ChangingWindow>(true) != nullptr &&
                 engine::GameObject::FindObjectOfType<ChangingWindow>(true)
                     ->gameObject()
                     ->activeInHierarchy())
        << "no location list on the way";
}

}  // namespace
}  // namespace game
