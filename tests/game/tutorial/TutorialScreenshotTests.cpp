#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Canvas.h"
#include "game/map/MapController.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/steps/TutorialStep21Controller.h"
#include "game/tutorial/steps/TutorialStep2Controller.h"
#include "game/tutorial/steps/TutorialStep7Controller.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "tests/game/hidden_object/HoPlayHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

// The tour's first two steps drawn for real at the smallest and the largest
// screen: the map's spotlight over the play button, and the scene's popup
// over the hint button, and the countdown of the first upgrade. Copies go to $LANTERNHALL_SHOT_DIR
// when it is set.
namespace game {
namespace {

using namespace hoplay;

struct Shot {
    int width;
    int height;
};

class TutorialScreenshotTest : public ::testing::TestWithParam<Shot> {
protected:
    void SetUp() override { game = BootToMap(data.path(), GetParam().width, GetParam().height); }
    void TearDown() override {
        renderer.reset();
        game.reset();
        ResetStatics();
    }
    // A drawing renderer from the shot on (drawing every frame before it would
    // only cost time); the canvases made so far join it.
    void Redraw() {
        std::string error;
        auto backend = engine::RenderBackend::Create("software", GetParam().width,
                                                     GetParam().height, "shots", &error);
        ASSERT_TRUE(backend) << error;
        renderer = std::make_unique<engine::Renderer>(game->engine(), std::move(backend));
        for (engine::Canvas* canvas : engine::GameObject::FindObjectsOfType<engine::Canvas>()) {
            canvas->SetEnabled(false);
            canvas->SetEnabled(true);
        }
    }
    void Save(const std::string& name) {
        Redraw();
        game->StepFrames(3);
        const std::string file = name + "_" + std::to_string(GetParam().width) + "x" +
                                 std::to_string(GetParam().height) + ".png";
        const std::filesystem::path path = data.path() / file;
        std::string error;
        ASSERT_TRUE(renderer->SaveScreenshot(path.string(), &error)) << error;
        if (const char* dir = std::getenv("LANTERNHALL_SHOT_DIR")) {
            std::filesystem::copy_file(path, std::filesystem::path(dir) / file,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        auto image = engine::Png::Decode(engine::FileUtil::ReadBytes(path).bytes);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->width, GetParam().width);
    }
    void TapNamed(const std::string& name) {
        std::vector<engine::GameObject*> found = engine::ScriptRunner::FindTappable(name);
        ASSERT_EQ(found.size(), 1u) << name << "; " << engine::ScriptRunner::DescribeScreen();
        game->Tap(CentreOf(found[0]->transform()));
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    std::unique_ptr<engine::Renderer> renderer;
};

TEST_P(TutorialScreenshotTest, TheMapsSpotlightOverThePlayButton) {
    game->StepSeconds(2.6);
    TapNamed("YesButton");
    game->StepSeconds(1.0);
    ASSERT_EQ(engine::ScriptRunner::FindTappable("superPlayButton").size(), 1u);
    Save("tutorial_step1");
}

TEST_P(TutorialScreenshotTest, TheScenesPopupOverTheHintButton) {
    GameManager::NewTutorialManager->AddCompletedStep("step1");
    ASSERT_TRUE(StartPlay(*game, "lucys_trunk"));
    game->StepSeconds(1.0);
    ASSERT_EQ(engine::ScriptRunner::FindTappable("mainHintButton").size(), 1u);
    Save("tutorial_step2");
}

TEST_P(TutorialScreenshotTest, TheCountdownOfTheFirstUpgrade) {
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    for (int i = 1; i <= 6; ++i) {
        tutorial->AddCompletedStep("step" + std::to_string(i));
    }
    game->LoadScene(Config::MAP_SCENE_ID);
    ASSERT_TRUE(RunToMap(*game));
    tutorial = GameManager::NewTutorialManager.Get();
    ASSERT_TRUE(tutorial->Step7);
    tutorial->Step7->StartStep();
    game->StepSeconds(3.2);
    Save("tutorial_step7");
}

// The one-time tours of the feature windows, one part of each; the layout
// check of the play scripts holds for them too. One shot a test: frames after
// a shot are drawn.
void ExpectLayout() {
    for (const std::string& problem : engine::ScriptRunner::CheckLayout()) {
        ADD_FAILURE() << problem;
    }
}

TEST_P(TutorialScreenshotTest, TheBooksTour) {
    GameManager::UIController->ShowLootBox();
    game->StepSeconds(1.0);
    ExpectLayout();
    Save("tour_books");
}

TEST_P(TutorialScreenshotTest, TheShopTour) {
    GameManager::UIController->ShowMainShopWindow(0, -1);
    game->StepSeconds(0.8);
    game->Tap({40.0f, static_cast<float>(GetParam().height) * 0.5f});
    game->StepSeconds(0.8);
    ExpectLayout();
    Save("tour_shop");
}

TEST_P(TutorialScreenshotTest, TheHangarTour) {
    GameManager::UIController->ShowHangarWindow();
    game->StepSeconds(1.2);
    ASSERT_EQ(engine::ScriptRunner::FindTappable("buyFlyingObjectButton").size(), 1u)
        << engine::ScriptRunner::DescribeScreen();
    ExpectLayout();
    Save("tour_hangar");
}

// The map as the tutorial leaves it, once the windows of its end are closed.
TEST_P(TutorialScreenshotTest, TheMapAfterTheEnd) {
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    for (int i = 1; i <= 24; ++i) {
        tutorial->AddCompletedStep("step" + std::to_string(i));
    }
    game->LoadScene(Config::MAP_SCENE_ID);
    ASSERT_TRUE(RunToMap(*game));
    UIController* ui = GameManager::UIController.Get();
    // The end needs the reduced-energy window's step known, as after step 24.
    ui->ShowAdEnergyWindow({}, {});
    game->StepSeconds(0.3);
    GameManager::WindowManager->RemoveWindow();
    game->StepSeconds(0.3);
    ui->ShowChangingWindow();
    game->StepSeconds(0.5);
    ASSERT_TRUE(GameManager::NewTutorialManager->IsAllCompleted());
    while (GameManager::WindowManager->HasWindows()) {
        GameManager::WindowManager->RemoveWindow();
        game->StepSeconds(0.3);
    }
    game->StepSeconds(1.0);
    ExpectLayout();
    Save("tutorial_end_map");
}

// The Fairground's finished repair as the tour shows it before its collect,
// the camera over the Fairground.
TEST_P(TutorialScreenshotTest, TheFinishedRepairOfTheFairground) {
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    for (int i = 1; i <= 20; ++i) {
        tutorial->AddCompletedStep("step" + std::to_string(i));
    }
    tutorial->AddCompletedStep(std::string(NewTutorialManager::Step15AndHalfId));
    game->LoadScene(Config::MAP_SCENE_ID);
    ASSERT_TRUE(RunToMap(*game));
    tutorial = GameManager::NewTutorialManager.Get();
    ASSERT_TRUE(tutorial->Step21);
    bool flown = false;
    GameManager::MapController->GoToSectorWithAnimation("sector_31", [&flown] { flown = true; });
    ASSERT_TRUE(Until(
        *game, [&flown] { return flown; }, 900, "the flight"));
    tutorial->Step21->StartStep();
    // Straight to its finished look: no countdown to wait through.
    tutorial->Step21->StopAllRoutines();
    tutorial->Step21->StartTooltipSequence(0);
    game->StepSeconds(1.2);
    ASSERT_TRUE(tutorial->Step21->fakeUpgradeFinished->activeInHierarchy());
    ExpectLayout();
    Save("tutorial_step21");
}

INSTANTIATE_TEST_SUITE_P(Sizes, TutorialScreenshotTest,
                         ::testing::Values(Shot{1280, 720}, Shot{2560, 1440}));

}  // namespace
}  // namespace game
