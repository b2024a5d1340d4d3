/*
 * Plays tutorial steps 16 to 21 in a booted game through taps, then reads the overlays, popups,
 * windows and player data. The fixture marks the earlier steps as completed, sets the resources
 * and reloads the map, so a test starts just before step 16. One long test walks the whole
 * stretch, each step starting from the state the one before left. Two parameterised tests use
 * PlayTo to reach a chosen step, one to see which upgrade window opens and one to skip from there.
 * Game time moves only through the stepping helpers, so the waits between taps are part of the
 * script.
 */
#include "engine/core/GameObject.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/core/EventManager.h"
#include "game/core/Helper.h"
#include "game/localization/LanguageManager.h"
#include "game/map/building/BuildingUpgradeWindow.h"
#include "game/map/changing/ChangingWindow.h"
#include "game/map/prestige/NewLocationInfoWindow.h"
#include "game/map/tooltips/TooltipController.h"
#include "game/map/unlock/SectorUnlockWindow.h"
#include "game/map/upgrade/SectorUpgradeWindow.h"
#include "game/save/PlayerManager.h"
#include "game/save/records/MapRecords.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/steps/TutorialStep16Controller.h"
#include "game/tutorial/steps/TutorialStep17Controller.h"
#include "game/tutorial/steps/TutorialStep18Controller.h"
#include "game/tutorial/steps/TutorialStep19Controller.h"
#include "game/tutorial/steps/TutorialStep20Controller.h"
#include "game/tutorial/steps/TutorialStep21Controller.h"
#include "game/tutorial/steps/TutorialStep22Controller.h"
#include "game/tutorial/windows/CompleteTutorialWindow.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/upgrade/UpgradeManager.h"
#include "tests/support/StartupHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

// The tour's Fairground as a new player meets it back from the railway
// tower's story: the list closed, the flight, the unlock, the first upgrade
// started, counted down and collected.
namespace game {
namespace {

using namespace startup_test;
using M = NewTutorialManager;

constexpr const char* kMap = "orvo";
// The Fairground's own sector. The tests make sector_46 the current sector instead, so a step that
// switches to this one, or acts on it without switching, can be told apart.
constexpr const char* kSector = "sector_31";

class TutorialFairground : public ::testing::Test {
protected:
    // Runs the map twice: the first run gives access to the tutorial manager and the player, the
    // second starts with the progress and resources written here. A failed assertion in SetUp
    // keeps the test body from running.
    void SetUp() override {
        ResetStatics();
        game = Boot(LANTERNHALL_DEFAULT_CONTENT_URL, data.path());
        ASSERT_TRUE(RunToMap(*game));
        tutorial = GameManager::NewTutorialManager.Get();
        // Marks step1 to step15 and then the half step that lies between 15 and 16, which leaves
        // step 16 as the next one to start.
        for (int i = 1; i <= 15; ++i) {
            tutorial->AddCompletedStep("step" + std::to_string(i));
        }
        tutorial->AddCompletedStep(std::string(M::Step15AndHalfId));
        // What the tour has earned by the tower's story.
        Player()->SetResource(Config::Resources::STARS, 3);
        // Sized to the prices met later: the unlock takes 120 of the 130 and leaves 10, and the
        // upgrade takes all 3 hammers and 4 of the 5 nails.
        Player()->SetResource(Config::Resources::SECTOR_CURRENCY, 130);
        Player()->SetResource(Config::Resources::HAMMER, 3);
        Player()->SetResource(Config::Resources::NAILS, 5);
        game->LoadScene(Config::MAP_SCENE_ID);
        ASSERT_TRUE(RunToMap(*game));
        // Read again after the reload, so that the tests work with the manager of the running map
        // and not with a pointer taken before it.
        tutorial = GameManager::NewTutorialManager.Get();
    }
    void TearDown() override {
        // The reverse of SetUp: the game is destroyed while the statics are still set, and only
        // then are they cleared for the next test.
        game.reset();
        ResetStatics();
    }

    static PlayerManager* Player() { return GameManager::PlayerManager.Get(); }
    // True for exactly one match. No match and several matches both give false, so a false result
    // alone does not prove that the button is gone.
    bool Tappable(const std::string& name) {
        return engine::ScriptRunner::FindTappable(name).size() == 1;
    }
    // Needs exactly one tappable object of that name, so a leftover copy fails here and is not
    // tapped by chance. A failed assertion leaves only this helper; the calling test runs on.
    void TapNamed(const std::string& name) {
        std::vector<engine::GameObject*> found = engine::ScriptRunner::FindTappable(name);
        ASSERT_EQ(found.size(), 1u) << name << "; " << engine::ScriptRunner::DescribeScreen();
        // Brings the layout up to date before the button's centre is read, since the tap goes to a
        // screen position and not to the object itself.
        engine::Canvas::ForceUpdateCanvases();
        auto* rt = engine::RectTransform::Of(found[0]->transform());
        engine::Canvas* canvas = found[0]->GetComponentInParent<engine::Canvas>();
        game->Tap(canvas->rootCanvas()->CanvasToScreen().Apply(rt->WorldCenter()));
    }
    // The screen's left edge, clear of every copy of these steps.
    void TapBeside() { game->Tap({60.0f, 540.0f}); }
    // Compares with the localized text of the key, so the check does not depend on the wording or
    // the language. A null or hidden popup gives false.
    bool PopupShows(TutorialPopup* popup, const std::string& key) {
        return popup != nullptr && popup->gameObject()->activeInHierarchy() &&
               popup->descText->text() == GameManager::LanguageManager->GetLockit(key);
    }
    // A null component counts as inactive, so a false result does not show that the object exists.
    bool Active(const engine::Component* c) const {
        return c != nullptr && c->gameObject()->activeInHierarchy();
    }
    // Three stray taps on a light overlay: it darkens once, over 0.5 s.
    void ExpectOneDarkening(engine::Spotlight* overlay, const bool& flag) {
        ASSERT_NE(overlay, nullptr);
        // The flag is taken by reference to read the controller's live member: false here, true
        // after the tap. A copy would keep the old value.
        EXPECT_FALSE(flag);
        EXPECT_FLOAT_EQ(overlay->fillColor.a, M::FirstShapeFillColorAlpha);
        TapBeside();
        // Slightly longer than the 0.5 s fade, so the alpha has reached its final value when it is
        // compared.
        game->StepSeconds(0.6);
        EXPECT_TRUE(flag);
        EXPECT_FLOAT_EQ(overlay->fillColor.a, M::SecondShapeFillColorAlpha);
        TapBeside();
        game->Step();
        EXPECT_FLOAT_EQ(overlay->fillColor.a, M::SecondShapeFillColorAlpha);
    }
    const SectorData* Fairground() const { return Player()->GetSectorData(kMap, kSector); }
    template <typename T>
    static T* Find() {
        return engine::GameObject::FindObjectOfType<T>(true);
    }
    // The railway tower's story returns to the first sector's list.
    void OpenTheList() {
        GameManager::MapId = kMap;
        GameManager::SectorId = "sector_46";
        GameManager::UIController->ShowChangingWindow();
        // The list takes no taps while it scrolls to its last row.
        game->StepSeconds(1.5);
    }
    void WaitForStep17() {
        ASSERT_TRUE(Until(
            *game,
            [this] {
                return tutorial->Step17 &&
                       PopupShows(tutorial->Step17->popup.Get(), "tutorial_step_16");
            },
            900, "step 17 after the flight"));
        // Lets the overlay's hole finish closing in on its target; the first test compares the
        // cutout with Hole right after this wait.
        game->StepSeconds(0.3);
    }
    // Plays the stretch from the list up to the start of step `n`.
    void PlayTo(int n) {
        OpenTheList();
        // The blocks add up: each finishes step n - 1 through that step's own button. PlayTo(19),
        // for example, closes the list, opens the unlock window and unlocks, then stops at step
        // 19's first word.
        if (n >= 17) {
            TapNamed("closeChangingWindowButton");
            WaitForStep17();
        }
        if (n >= 18) {
            TapNamed("unlockTooltipButton");
            game->StepSeconds(0.6);
        }
        if (n >= 19) {
            TapNamed("unlockButton");
            game->StepSeconds(0.3);
        }
        if (n >= 20) {
            // Step 19 has two stages. This tap leaves the first, and the tooltip button tapped
            // next belongs to the second.
            TapBeside();
            game->StepSeconds(0.3);
            TapNamed("upgradeReadyTooltipButton");
            game->StepSeconds(0.6);
        }
        if (n >= 21) {
            TapNamed("realStartBuildingButton");
            game->StepSeconds(0.5);
        }
    }

    // Declared before the game because members are destroyed in reverse order: the folder outlives
    // the game that was started on it. Each test has its own fixture object, and so its own
    // folder.
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    NewTutorialManager* tutorial = nullptr;
};

TEST_F(TutorialFairground, TheFairgroundIsUnlockedUpgradedAndCollectedOnce) {
    // Step 16 over the list the story returned to.
    OpenTheList();
    TutorialStep16Controller* step16 = tutorial->Step16.Get();
    ASSERT_NE(step16, nullptr);
    ASSERT_TRUE(step16->gameObject()->activeInHierarchy());
    EXPECT_TRUE(PopupShows(step16->popup.Get(), "tutorial_step_15"));
    EXPECT_EQ(step16->circleBlend->cutout(), TutorialStep16Controller::Hole);
    EXPECT_FLOAT_EQ(step16->circleBlend->fillColor.a, M::FirstShapeFillColorAlpha);
    // Only the copy closes the list: the bar's own close button waits.
    EXPECT_FALSE(Tappable("TopPanelCloseButton"));

    // Its copy closes the list and flies to the Fairground under step 17's
    // clear overlay; a tap meanwhile spends step 17's darkening.
    TapNamed("closeChangingWindowButton");
    game->Step();
    EXPECT_TRUE(tutorial->IsTutorialCompleted("step16"));
    EXPECT_FALSE(GameManager::WindowManager->HasWindows());
    TutorialStep17Controller* step17 = tutorial->Step17.Get();
    ASSERT_NE(step17, nullptr);
    ASSERT_TRUE(step17->gameObject()->activeSelf());
    // A cutout of (1, 1) is the clear overlay used during the flight. It is at Hole only once the
    // popup has come up.
    EXPECT_EQ(step17->circleBlend->cutout(), engine::Vec2(1.0f, 1.0f));
    EXPECT_FALSE(Active(step17->popup.Get()));
    EXPECT_FALSE(step17->unlockTooltipButton->gameObject()->activeSelf());
    TapBeside();
    game->Step();
    EXPECT_TRUE(step17->darkerBlend);
    EXPECT_FALSE(tutorial->IsTutorialCompleted("step17"));
    WaitForStep17();
    EXPECT_FALSE(GameManager::TooltipController->IsVisible());
    EXPECT_EQ(step17->circleBlend->cutout(), TutorialStep17Controller::Hole);
    EXPECT_FLOAT_EQ(step17->circleBlend->fillColor.a, M::FirstShapeFillColorAlpha);
    TapBeside();
    game->StepSeconds(0.6);
    // The tap during the flight has already set darkerBlend, so this one changes nothing. The 0.6
    // s wait would have shown a fade of 0.5 s.
    EXPECT_FLOAT_EQ(step17->circleBlend->fillColor.a, M::FirstShapeFillColorAlpha);

    // Step 17's tooltip opens the unlock window, where step 18 unlocks.
    GameManager::SectorId = "sector_46";
    TapNamed("unlockTooltipButton");
    game->Step();
    EXPECT_TRUE(tutorial->IsTutorialCompleted("step17"));
    EXPECT_TRUE(GameManager::TooltipController->IsVisible());
    // The current sector was set to sector_46 just before the tap, so the tooltip's copy must have
    // selected the Fairground itself.
    EXPECT_EQ(GameManager::SectorId, kSector);
    ASSERT_TRUE(GameManager::WindowManager->IsLastWindow(Find<SectorUnlockWindow>()));
    game->StepSeconds(0.6);
    TutorialStep18Controller* step18 = tutorial->Step18.Get();
    ASSERT_NE(step18, nullptr);
    ASSERT_TRUE(step18->gameObject()->activeInHierarchy());
    EXPECT_TRUE(PopupShows(step18->popup.Get(), "tutorial_step_17"));
    EXPECT_EQ(step18->circleBlend->cutout(), TutorialStep18Controller::Hole);
    // Checked before the tap, so that the unlock found afterwards can only come from step 18's
    // copy.
    EXPECT_FALSE(Player()->IsSectorUnlocked(kMap, kSector));
    TapNamed("unlockButton");
    game->Step();
    EXPECT_TRUE(tutorial->IsTutorialCompleted("step18"));
    EXPECT_TRUE(Player()->IsSectorUnlocked(kMap, kSector));
    EXPECT_EQ(Player()->GetResource(Config::Resources::SECTOR_CURRENCY), 10);

    // Step 19 at once: a dark word on the sector, then its light tooltip.
    TutorialStep19Controller* step19 = tutorial->Step19.Get();
    ASSERT_NE(step19, nullptr);
    ASSERT_TRUE(step19->gameObject()->activeSelf());
    EXPECT_EQ(step19->currentStep, 1);
    EXPECT_FLOAT_EQ(step19->circleBlend->fillColor.a, M::SecondShapeFillColorAlpha);
    // The two stages use different members: the first shows circleBlend with popup2, the second
    // circleBlend2 with popup.
    EXPECT_TRUE(PopupShows(step19->popup2.Get(), "tutorial_step_18a"));
    EXPECT_TRUE(step19->popup2->nextImage->gameObject()->activeSelf());
    EXPECT_FALSE(GameManager::TooltipController->IsVisible());
    game->StepSeconds(0.3);
    EXPECT_EQ(step19->circleBlend->cutout(), TutorialStep19Controller::Hole);
    TapBeside();
    game->Step();
    EXPECT_EQ(step19->currentStep, 2);
    EXPECT_FALSE(Active(step19->circleBlend.Get()));
    EXPECT_FALSE(Active(step19->popup2.Get()));
    EXPECT_TRUE(PopupShows(step19->popup.Get(), "tutorial_step_18b"));
    EXPECT_EQ(step19->circleBlend2->cutout(), engine::Vec2(1.0f, 1.0f));
    game->StepSeconds(0.3);
    EXPECT_EQ(step19->circleBlend2->cutout(), TutorialStep19Controller::Hole2);
    // The helper starts by expecting darkerBlend to be false, which also shows that the tap that
    // ended the first stage did not spend the second stage's darkening.
    ExpectOneDarkening(step19->circleBlend2.Get(), step19->darkerBlend);
    EXPECT_FALSE(tutorial->IsTutorialCompleted("step19"));
    TapNamed("upgradeReadyTooltipButton");
    game->Step();
    EXPECT_TRUE(tutorial->IsTutorialCompleted("step19"));
    EXPECT_TRUE(GameManager::TooltipController->IsVisible());
    ASSERT_TRUE(GameManager::WindowManager->IsLastWindow(Find<SectorUpgradeWindow>()));

    // Step 20: the dim while the window opens, then the start copy.
    TutorialStep20Controller* step20 = tutorial->Step20.Get();
    ASSERT_NE(step20, nullptr);
    EXPECT_TRUE(Active(step20->fakeBlend.Get()));
    game->StepSeconds(0.6);
    EXPECT_FALSE(Active(step20->fakeBlend.Get()));
    EXPECT_TRUE(PopupShows(step20->popup.Get(), "tutorial_step_19"));
    EXPECT_EQ(step20->circleBlend->cutout(), TutorialStep20Controller::Hole);
    const int32_t seconds =
        GameManager::UpgradeManager->GetNextUpgradeLevelData(kMap, kSector)->time;
    // More than one second, because the countdown is later stepped by 1.0 and then by the rest. At
    // most 45, so the 50 seconds waited in the skip test outlast the upgrade.
    EXPECT_GT(seconds, 1);
    EXPECT_LE(seconds, 45);
    ASSERT_NE(step20->upgradeTimeText.Get(), nullptr);
    const std::string startText = step20->upgradeTimeText->text();
    EXPECT_EQ(startText, Helper::FormatTime(seconds));
    TapNamed("realStartBuildingButton");
    game->Step();
    EXPECT_TRUE(tutorial->IsTutorialCompleted("step20"));
    EXPECT_EQ(Player()->GetResource(Config::Resources::HAMMER), 0);
    EXPECT_EQ(Player()->GetResource(Config::Resources::NAILS), 1);
    EXPECT_TRUE(GameManager::UpgradeManager->IsUpgradeInProgress(kMap, kSector));

    // Step 21 once the window has closed: the drawn countdown in seconds.
    std::vector<std::tuple<std::string, std::string, bool>> finished;
    // Subscribed before the collect so that the event cannot be missed. The lambda writes to
    // finished by reference, and finished is declared first, so it outlives the subscription
    // object.
    auto heard = GameManager::EventManager->OnUpgradeSectorFinish.Subscribe(
        [&](const std::string& map, const std::string& sector, bool delayed) {
            finished.emplace_back(map, sector, delayed);
        });
    TutorialStep21Controller* step21 = tutorial->Step21.Get();
    ASSERT_NE(step21, nullptr);
    ASSERT_TRUE(Until(
        *game, [step21] { return step21->gameObject()->activeSelf(); }, 120, "step 21"));
    EXPECT_FALSE(GameManager::TooltipController->IsVisible());
    // The drawn countdown begins at the full time when the step appears, although the upgrade was
    // started earlier, while its window was still open.
    EXPECT_EQ(step21->upgradeInProgressTimeText->text(), startText);
    EXPECT_FLOAT_EQ(step21->progressFillImage->fillAmount(), 0.0f);
    // Taps during the countdown are spent on a clear overlay and forgotten.
    TapBeside();
    game->StepSeconds(1.0);
    EXPECT_TRUE(step21->darkerBlend);
    EXPECT_EQ(step21->upgradeInProgressTimeText->text(), Helper::FormatTime(seconds - 1));
    // With the second already stepped this adds up to the full time. For an upgrade of 30 seconds
    // the text reads 30, then 29 after one second, then 0 after 29 more.
    game->StepSeconds(seconds - 1.0);
    EXPECT_EQ(step21->upgradeInProgressTimeText->text(), Helper::FormatTime(0));
    EXPECT_FLOAT_EQ(step21->progressFillImage->fillAmount(), 1.0f);
    // The end comes in two stages after zero: the finished tooltip replaces the countdown within
    // 0.55 s, and the popup follows within another 0.25 s.
    EXPECT_FALSE(step21->fakeUpgradeFinished->activeSelf());
    game->StepSeconds(0.55);
    EXPECT_TRUE(step21->fakeUpgradeFinished->activeSelf());
    EXPECT_FALSE(step21->fakeUpgradeInProgress->activeSelf());
    EXPECT_FALSE(Active(step21->popup.Get()));
    game->StepSeconds(0.25);
    EXPECT_TRUE(PopupShows(step21->popup.Get(), "tutorial_step_20"));
    EXPECT_TRUE(step21->upgradeTooltipButtonObject->gameObject()->activeSelf());
    game->StepSeconds(0.3);
    // Needs darkerBlend to be false again although a tap set it during the countdown. Step 17
    // differs: there the early tap stays spent.
    ExpectOneDarkening(step21->circleBlend.Get(), step21->darkerBlend);

    // Its collect finishes the upgrade for the sector, shown at once.
    const int32_t prestige = Player()->GetResource(Config::Resources::PRESTIGE);
    GameManager::SectorId = "sector_46";
    TapNamed("upgradeTooltipButtonObject");
    game->Step();
    EXPECT_TRUE(tutorial->IsTutorialCompleted("step21"));
    EXPECT_TRUE(GameManager::TooltipController->IsVisible());
    // Comparing the whole list checks the count as well as the content: one event, for the
    // Fairground, with delayed false.
    EXPECT_EQ(finished,
              (std::vector<std::tuple<std::string, std::string, bool>>{{kMap, kSector, false}}));
    // The collect names its sector itself: the event was for the Fairground, while the current
    // sector is still the one set before the tap.
    EXPECT_EQ(GameManager::SectorId, "sector_46");
    EXPECT_EQ(Fairground()->upgradeLevel, 1);
    game->StepSeconds(3.1);
    // The step counts as completed on the tap, but its object may stay active for a while; by 3.1
    // s it must be gone.
    EXPECT_FALSE(step21->gameObject()->activeSelf());

    // The real timer pays nothing more; the prestige opens the step-22 location.
    game->StepSeconds(12.0);
    EXPECT_EQ(finished.size(), 1u);
    EXPECT_EQ(Fairground()->upgradeLevel, 1);
    // One payment of 50. If the timer paid as well as the collect, the gain would be larger.
    EXPECT_EQ(Player()->GetResource(Config::Resources::PRESTIGE), prestige + 50);
    EXPECT_FALSE(GameManager::UpgradeManager->IsUpgradeInProgress(kMap, kSector));
    EXPECT_TRUE(Player()->IsLocationUnlocked(kMap, kSector, "fair_swap"));
    ASSERT_TRUE(Until(
        *game,
        [] {
            auto* w = Find<NewLocationInfoWindow>();
            return w != nullptr && w->gameObject()->activeInHierarchy();
        },
        900, "the new location's window"));
    EXPECT_EQ(Find<NewLocationInfoWindow>()->locationId, "fair_swap");
    ASSERT_NE(tutorial->Step22.Get(), nullptr);
    EXPECT_TRUE(tutorial->Step22->gameObject()->activeInHierarchy());
}

// The content decides which upgrade window step 19's tooltip opens.
class TutorialFairgroundWindow : public TutorialFairground,
                                 public ::testing::WithParamInterface<bool> {};

TEST_P(TutorialFairgroundWindow, Step19OpensTheWindowTheContentMarks) {
    const bool building = GetParam();
    auto* sector = const_cast<Sector*>(GameManager::ContentManager->GetSector(kMap, kSector));
    ASSERT_NE(sector, nullptr);
    // Set before the step is played, since the window is chosen when the tooltip is tapped. Both
    // values are forced, so the result does not rest on what the content says.
    sector->isBuildingUpgrade = building;
    PlayTo(19);
    TapBeside();
    game->StepSeconds(0.3);
    TapNamed("upgradeReadyTooltipButton");
    game->Step();
    IWindow* top = GameManager::WindowManager->Windows().back();
    if (building) {
        // Compares the object on top of the window stack with the scene's window of the expected
        // type, both as IWindow pointers.
        EXPECT_EQ(top, static_cast<IWindow*>(Find<BuildingUpgradeWindow>()));
    } else {
        EXPECT_EQ(top, static_cast<IWindow*>(Find<SectorUpgradeWindow>()));
    }
}

INSTANTIATE_TEST_SUITE_P(Marks, TutorialFairgroundWindow, ::testing::Bool());

// A skip confirmed from any of these steps starts none of the later ones and
// leaves a map to play on.
class TutorialFairgroundSkip : public TutorialFairground,
                               public ::testing::WithParamInterface<int> {};

TEST_P(TutorialFairgroundSkip, StartsNoLaterStep) {
    const int stepNumber = GetParam();
    PlayTo(stepNumber);
    // PlayTo(21) stops while the countdown may still be running. The extra second covers the 0.55
    // s and 0.25 s stages between zero and the popup.
    if (stepNumber == 21) {
        // Its skip control comes with the popup, after the countdown.
        game->StepSeconds(
            GameManager::UpgradeManager->GetNextUpgradeLevelData(kMap, kSector)->time + 1.0);
    }
    TapNamed("TutorialSkipButton");
    game->Step();
    ASSERT_TRUE(GameManager::UIController->completeTutorialWindow->gameObject()->activeSelf());
    TapNamed("YesButton");
    game->StepSeconds(3.5);
    EXPECT_TRUE(tutorial->IsAllCompleted());
    EXPECT_TRUE(GameManager::TooltipController->IsVisible());
    if (stepNumber == 16) {
        // The list stays, with the bar's close button back.
        ASSERT_TRUE(Tappable("TopPanelCloseButton")) << engine::ScriptRunner::DescribeScreen();
        TapNamed("TopPanelCloseButton");
        game->StepSeconds(0.5);
    }
    // Whatever window the step explained is closed like any other; an unlock
    // or upgrade of the sector then happens without any step.
    while (GameManager::WindowManager->HasWindows()) {
        // Takes one window at a time and gives it half a second to close, so a step that its
        // closing might start has the chance to appear and be caught below.
        GameManager::WindowManager->RemoveWindow();
        game->StepSeconds(0.5);
    }
    // Longer than the 45 seconds the first test allows the upgrade, so one started before the skip
    // runs out here with no step to collect it.
    game->StepSeconds(50.0);
    for (TutorialStepController* step : std::initializer_list<TutorialStepController*>{
             tutorial->Step17.Get(), tutorial->Step19.Get(), tutorial->Step21.Get()}) {
        // The controllers must exist even if their step was never reached; only their objects have
        // to be inactive.
        ASSERT_NE(step, nullptr);
        EXPECT_FALSE(step->gameObject()->activeSelf()) << step->GetId();
    }
    EXPECT_FALSE(Find<SectorUnlockWindow>() != nullptr &&
                 Find<SectorUnlockWindow>()->gameObject()->activeInHierarchy());
    EXPECT_TRUE(Tappable("SuperPlayButton") || Tappable("PlayButton"))
        << engine::ScriptRunner::DescribeScreen();
}

// The upper bound is left out, so this runs steps 16 to 21, the same range that PlayTo can reach.
INSTANTIATE_TEST_SUITE_P(Steps, TutorialFairgroundSkip, ::testing::Range(16, 22));

}  // namespace
}  // namespace game
