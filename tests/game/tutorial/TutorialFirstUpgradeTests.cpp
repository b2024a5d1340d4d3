#include "engine/core/GameObject.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "engine/ui/Text.h"
#include "game/core/Helper.h"
#include "game/localization/LanguageManager.h"
#include "game/map/changing/ChangingWindow.h"
#include "game/map/prestige/NewLocationInfoWindow.h"
#include "game/map/tooltips/TooltipController.h"
#include "game/map/upgrade/SectorUpgradeWindow.h"
#include "game/save/PlayerManager.h"
#include "game/save/records/MapRecords.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/steps/TutorialStep5Controller.h"
#include "game/tutorial/steps/TutorialStep6Controller.h"
#include "game/tutorial/steps/TutorialStep7Controller.h"
#include "game/tutorial/steps/TutorialStep8Controller.h"
#include "game/tutorial/windows/CompleteTutorialWindow.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/upgrade/UpgradeManager.h"
#include "tests/support/StartupHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The tour's first upgrade as a new player meets it on the map after the
// first scene: the sector's drawn tooltip, the upgrade window's buttons, the
// countdown and the collection, and the new location's window.
namespace game {
namespace {

using namespace startup_test;
using M = NewTutorialManager;

class TutorialFirstUpgrade : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        game = Boot(LANTERNHALL_DEFAULT_CONTENT_URL, data.path());
        ASSERT_TRUE(RunToMap(*game));
        tutorial = GameManager::NewTutorialManager.Get();
        // Back from the first scene: steps 1 to 4 are done and the map starts again.
        for (const char* id : {"step1", "step2", "step3", "step4"}) {
            tutorial->AddCompletedStep(id);
        }
        game->LoadScene(Config::MAP_SCENE_ID);
        ASSERT_TRUE(RunToMap(*game));
        tutorial = GameManager::NewTutorialManager.Get();
        energy = Player()->GetResource(Config::Resources::ENERGY);
    }
    void TearDown() override {
        game.reset();
        ResetStatics();
    }

    static PlayerManager* Player() { return GameManager::PlayerManager.Get(); }
    bool Tappable(const std::string& name) {
        return engine::ScriptRunner::FindTappable(name).size() == 1;
    }
    void TapNamed(const std::string& name) {
        std::vector<engine::GameObject*> found = engine::ScriptRunner::FindTappable(name);
        ASSERT_EQ(found.size(), 1u) << name << "; " << engine::ScriptRunner::DescribeScreen();
        engine::Canvas::ForceUpdateCanvases();
        auto* rt = engine::RectTransform::Of(found[0]->transform());
        engine::Canvas* canvas = found[0]->GetComponentInParent<engine::Canvas>();
        game->Tap(canvas->rootCanvas()->CanvasToScreen().Apply(rt->WorldCenter()));
    }
    // The screen's upper left corner, clear of every copy and button of the tour.
    void TapBeside() { game->Tap({60.0f, 900.0f}); }
    bool PopupShows(TutorialPopup* popup, const std::string& key) {
        return popup != nullptr && popup->gameObject()->activeInHierarchy() &&
               popup->descText->text() == GameManager::LanguageManager->GetLockit(key);
    }
    int32_t Level() const {
        const SectorData* data = Player()->GetSectorData("orvo", "sector_46");
        return data != nullptr ? data->upgradeLevel : -1;
    }
    bool GreenhouseOpen() const {
        return Player()->IsLocationUnlocked("orvo", "sector_46", "greenhouse");
    }
    SectorUpgradeWindow* UpgradeWindow() const {
        return engine::GameObject::FindObjectOfType<SectorUpgradeWindow>(true);
    }
    NewLocationInfoWindow* NewLocationWindow() const {
        return engine::GameObject::FindObjectOfType<NewLocationInfoWindow>(true);
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    NewTutorialManager* tutorial = nullptr;
    int32_t energy = 0;
};

TEST_F(TutorialFirstUpgrade, TheFirstUpgradeIsBuiltCollectedOnceAndOpensTheSecondScene) {
    // Step 5: no question, the tooltips hidden, the drawn tooltip after the delay.
    EXPECT_FALSE(GameManager::WindowManager->HasWindows());
    TutorialStep5Controller* step5 = tutorial->Step5.Get();
    ASSERT_NE(step5, nullptr);
    ASSERT_TRUE(step5->gameObject()->activeSelf());
    EXPECT_FALSE(GameManager::TooltipController->IsVisible());
    EXPECT_EQ(step5->circleBlend->rectTransform()->anchoredPosition(),
              (engine::Vec2{0.25f * ChangingWindow::MeasuredCanvasWidth(), -100.0f}));
    EXPECT_GT(ChangingWindow::MeasuredCanvasWidth(), 0.0f);
    game->StepSeconds(0.78);
    EXPECT_FALSE(step5->upgradeReadyTooltipButton->gameObject()->activeSelf());
    game->StepSeconds(0.06);
    EXPECT_TRUE(PopupShows(step5->popup.Get(), "tutorial_step_5a"));
    game->StepSeconds(0.3);
    EXPECT_EQ(step5->circleBlend->cutout(), TutorialStep5Controller::Hole);
    TapNamed("upgradeReadyTooltipButton");
    game->Step();
    EXPECT_TRUE(tutorial->IsTutorialCompleted("step5"));
    EXPECT_TRUE(GameManager::TooltipController->IsVisible());
    EXPECT_EQ(GameManager::SectorId, "sector_46");
    ASSERT_TRUE(GameManager::WindowManager->IsLastWindow(UpgradeWindow()));

    // Step 6: the dim while the window opens, then its three parts.
    TutorialStep6Controller* step6 = tutorial->Step6.Get();
    ASSERT_NE(step6, nullptr);
    EXPECT_TRUE(step6->fakeBlend->gameObject()->activeSelf());
    game->StepSeconds(0.4);
    EXPECT_FALSE(step6->fakeBlend->gameObject()->activeSelf());
    EXPECT_TRUE(PopupShows(step6->popup.Get(), "tutorial_step_5b"));
    EXPECT_FLOAT_EQ(step6->circleBlend->fillColor.a, M::SecondShapeFillColorAlpha);
    // Any tap goes on, the copy's included, and nothing darkens meanwhile.
    TapNamed("startBuildingButtonObject");
    game->StepSeconds(0.3);
    EXPECT_EQ(step6->currentStep, 2);
    EXPECT_TRUE(PopupShows(step6->popup.Get(), "tutorial_step_5c"));
    EXPECT_FLOAT_EQ(step6->circleBlend3->fillColor.a, M::SecondShapeFillColorAlpha);
    TapBeside();
    game->StepSeconds(0.4);
    EXPECT_EQ(step6->currentStep, 3);
    EXPECT_TRUE(PopupShows(step6->popup.Get(), "tutorial_step_5d"));
    EXPECT_FLOAT_EQ(step6->circleBlend2->fillColor.a, M::FirstShapeFillColorAlpha);
    EXPECT_EQ(step6->upgradeTimeText->text(), Helper::FormatTime(10));
    TapBeside();
    game->StepSeconds(0.6);
    EXPECT_FLOAT_EQ(step6->circleBlend2->fillColor.a, M::SecondShapeFillColorAlpha);
    EXPECT_FALSE(tutorial->IsTutorialCompleted("step6"));
    const int32_t wood = Player()->GetResource(Config::Resources::WOOD);
    TapNamed("realStartBuildingButtonObject");
    game->Step();
    EXPECT_TRUE(tutorial->IsTutorialCompleted("step6"));
    EXPECT_EQ(Player()->GetResource(Config::Resources::WOOD), wood - 2);
    EXPECT_TRUE(GameManager::UpgradeManager->IsUpgradeInProgress("orvo", "sector_46"));

    // Step 7 once the window has closed: the countdown, then its copy.
    TutorialStep7Controller* step7 = tutorial->Step7.Get();
    ASSERT_NE(step7, nullptr);
    EXPECT_FALSE(step7->gameObject()->activeSelf());
    game->StepSeconds(0.3);
    ASSERT_TRUE(step7->gameObject()->activeSelf());
    EXPECT_FALSE(GameManager::TooltipController->IsVisible());
    EXPECT_EQ(step7->upgradeInProgressTimeText->text(), Helper::FormatTime(10));
    // The clear overlay is closed meanwhile: a tap is a miss, not a tap on the town.
    TapBeside();
    game->Step();
    EXPECT_TRUE(step7->darkerBlend);
    game->StepSeconds(10.0 + 0.8);
    EXPECT_TRUE(PopupShows(step7->popup.Get(), "tutorial_step_6"));
    EXPECT_FALSE(step7->darkerBlend);
    const int32_t prestige = Player()->GetResource(Config::Resources::PRESTIGE);
    TapNamed("upgradeTooltipButtonObject");
    game->Step();
    EXPECT_TRUE(tutorial->IsTutorialCompleted("step7"));
    EXPECT_TRUE(GameManager::TooltipController->IsVisible());
    EXPECT_EQ(Level(), 1);
    // The dim stays three seconds, then the step is gone.
    game->StepSeconds(2.9);
    EXPECT_TRUE(step7->fakeBlend->gameObject()->activeInHierarchy());
    game->StepSeconds(0.2);
    EXPECT_FALSE(step7->gameObject()->activeSelf());

    // The upgrade was finished once: nothing more is paid while time goes on.
    EXPECT_TRUE(GreenhouseOpen());
    ASSERT_TRUE(Until(
        *game,
        [this] {
            return NewLocationWindow() != nullptr &&
                   NewLocationWindow()->gameObject()->activeInHierarchy();
        },
        900, "the new location's window"));
    game->StepSeconds(12.0);
    EXPECT_EQ(Level(), 1);
    EXPECT_EQ(Player()->GetResource(Config::Resources::PRESTIGE), prestige + 10);
    EXPECT_FALSE(GameManager::UpgradeManager->IsUpgradeInProgress("orvo", "sector_46"));

    // Step 8 in the new location's window: the dim, then the way in.
    // The window the tour explains is the new location's own.
    EXPECT_EQ(NewLocationWindow()->locationId, "greenhouse");
    TutorialStep8Controller* step8 = tutorial->Step8.Get();
    ASSERT_NE(step8, nullptr);
    ASSERT_TRUE(step8->gameObject()->activeSelf());
    EXPECT_TRUE(PopupShows(step8->popup.Get(), "tutorial_step_7a"));
    EXPECT_FLOAT_EQ(step8->fakeBlendImage->color().a, M::FirstShapeFillColorAlpha);
    TapBeside();
    game->StepSeconds(0.6);
    EXPECT_TRUE(PopupShows(step8->popup2.Get(), "tutorial_step_7b"));
    EXPECT_EQ(step8->circleBlend->cutout(), TutorialStep8Controller::Hole);
    // The level the prestige raised paid its own energy; the way in pays none.
    energy = Player()->GetResource(Config::Resources::ENERGY);
    TapNamed("gotoGreenhouseButtonObject");
    game->Step();
    EXPECT_TRUE(tutorial->IsTutorialCompleted("step8"));
    EXPECT_EQ(GameManager::LocationId, "greenhouse");
    ASSERT_TRUE(Until(
        *game, [] { return GameManager::HOSceneLogic != nullptr; }, 6000, "the greenhouse scene"));
    EXPECT_EQ(Player()->GetResource(Config::Resources::ENERGY), energy);
}

// A skip confirmed from the popup of each step leaves a map to play on.
class TutorialFirstUpgradeSkip : public TutorialFirstUpgrade,
                                 public ::testing::WithParamInterface<int> {};

TEST_P(TutorialFirstUpgradeSkip, LeavesAPlayableMap) {
    const int stepNumber = GetParam();
    game->StepSeconds(0.9);
    if (stepNumber >= 6) {
        TapNamed("upgradeReadyTooltipButton");
        game->StepSeconds(0.6);
    }
    if (stepNumber >= 7) {
        TapBeside();
        game->StepSeconds(0.4);
        TapBeside();
        game->StepSeconds(0.4);
        TapNamed("realStartBuildingButtonObject");
        game->StepSeconds(0.3 + 11.0);
    }
    if (stepNumber == 8) {
        TapNamed("upgradeTooltipButtonObject");
        ASSERT_TRUE(Until(
            *game,
            [this] { return tutorial->Step8 && tutorial->Step8->gameObject()->activeSelf(); }, 900,
            "step 8"));
        game->StepSeconds(0.6);
    }
    TapNamed("TutorialSkipButton");
    game->Step();
    ASSERT_TRUE(GameManager::UIController->completeTutorialWindow->gameObject()->activeSelf());
    TapNamed("YesButton");
    game->StepSeconds(3.5);
    EXPECT_TRUE(tutorial->IsAllCompleted());
    EXPECT_TRUE(GameManager::TooltipController->IsVisible());
    // Whatever window the step explained is closed like any other.
    while (GameManager::WindowManager->HasWindows()) {
        GameManager::WindowManager->RemoveWindow();
        game->StepSeconds(0.5);
    }
    // A scene can be started: from the play button, or from the panel of the
    // sector the tour selected; a running or finished upgrade has its own tooltip.
    EXPECT_TRUE(Tappable("SuperPlayButton") || Tappable("PlayButton"))
        << engine::ScriptRunner::DescribeScreen();
    if (stepNumber == 7) {
        EXPECT_TRUE(Tappable("UpgradeTooltip_sector_46")) << engine::ScriptRunner::DescribeScreen();
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, TutorialFirstUpgradeSkip, ::testing::Values(5, 6, 7, 8));

}  // namespace
}  // namespace game
