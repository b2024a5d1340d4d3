/*
 * Walks through the challenge windows at each screen size, saves a picture of every stage and
 * checks that chosen elements lie within the screen. The single test follows the player's way: map
 * icon, entrance, challenge window, a tap on play that loads the scene, and a summary shown with
 * given numbers. The pictures are only saved, not compared; the checks use the layout's
 * rectangles.
 */
#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/hidden_object/HOWindowsCreator.h"
#include "game/progression/challenges/ui/ChallengeEntranceWindow.h"
#include "game/progression/challenges/ui/ChallengeIconViewer.h"
#include "game/progression/challenges/ui/ChallengeRewardsView.h"
#include "game/progression/challenges/ui/ChallengeScrollView.h"
#include "game/progression/challenges/ui/ChallengeSlot.h"
#include "game/progression/challenges/ui/ChallengeSummaryStarView.h"
#include "game/progression/challenges/ui/ChallengeSummaryWindow.h"
#include "game/progression/challenges/ui/ChallengeWindow.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowsCreator.h"
#include "tests/game/hidden_object/HoPlayHarness.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The challenge windows drawn for real at two screen sizes with the sample
// challenges (also copied into $LANTERNHALL_SHOT_DIR when it is set).
namespace game {
namespace {

// The same size is used to boot the game, to create the render backend and as the bounds of the
// checks, so the three cannot disagree.
struct Shot {
    int width;
    int height;
};

class ChallengeScreenshotTest : public ::testing::TestWithParam<Shot> {
protected:
    // The renderer was built on the game's engine, so it has to go before the game.
    void TearDown() override {
        renderer.reset();
        game.reset();
        startup_test::ResetStatics();
    }
    void Draw() {
        std::string error;
        auto backend = engine::RenderBackend::Create("software", GetParam().width,
                                                     GetParam().height, "shots", &error);
        ASSERT_TRUE(backend) << error;
        renderer = std::make_unique<engine::Renderer>(game->engine(), std::move(backend));
        // The canvases were live before this renderer existed. Switching each one off and on takes
        // it through its enabling steps again with the renderer in place.
        for (engine::Canvas* canvas : engine::GameObject::FindObjectsOfType<engine::Canvas>()) {
            canvas->SetEnabled(false);
            canvas->SetEnabled(true);
        }
    }
    // Drawn only for the shot: a software frame at 2560x1440 is slow.
    void Save(const std::string& name) {
        Draw();
        // A few frames let the canvases that were just enabled settle and be drawn before the
        // picture is taken.
        game->StepFrames(3);
        testsupport::SaveScreenshot(*renderer, data.path(), name, GetParam().width,
                                    GetParam().height);
        renderer.reset();
    }
    void ExpectOnScreen(const engine::Component* c, const char* what) {
        // Brings the layout up to date first, since the rectangle read below could otherwise be
        // that of an earlier state.
        engine::Canvas::ForceUpdateCanvases();
        auto* rt = dynamic_cast<engine::RectTransform*>(c->transform());
        ASSERT_NE(rt, nullptr) << what;
        ASSERT_TRUE(c->gameObject()->activeInHierarchy()) << what;
        const engine::Rect r = rt->WorldRect();
        // Half a pixel is allowed on each side for rounding: at a width of 1280 the right edge may
        // lie at 1280.5.
        EXPECT_GE(r.x, -0.5f) << what;
        EXPECT_GE(r.y, -0.5f) << what;
        EXPECT_LE(r.x + r.width, GetParam().width + 0.5f) << what;
        EXPECT_LE(r.y + r.height, GetParam().height + 0.5f) << what;
    }
    // Works only while the map's UIController is there; once the scene has loaded, the test goes
    // through hoplay::Ui instead.
    static BaseWindow* MapWindow(WindowType type) {
        return GameManager::UIController->windowsCreator->Get(type);
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    std::unique_ptr<engine::Renderer> renderer;
};

TEST_P(ChallengeScreenshotTest, TheChallengeWindowsFitTheScreen) {
    game = hotest::BootToMap(data.path(), GetParam().width, GetParam().height);
    game->StepSeconds(2.0);
    Save("challenge_map_icon");
    auto* icon = engine::GameObject::FindObjectOfType<ChallengeIconViewer>(true);
    ASSERT_TRUE(icon->IsShown());
    ExpectOnScreen(icon->_icon->GetComponent<engine::Image>(), "the map icon");
    // The sample's challenge runs in monthly rounds: days of this month are left.
    const std::string left = icon->_timeText->text();
    EXPECT_TRUE(left.starts_with("30d ") || left.starts_with("31d ")) << left;
    GameManager::UIController->ShowChallengeEntranceWindow(0);
    Save("challenge_entrance");
    auto* entrance =
        dynamic_cast<ChallengeEntranceWindow*>(MapWindow(WindowType::ChallengeEntranceWindow));
    ExpectOnScreen(entrance->_timeText.Get(), "the entrance's time");
    // Leads on from the entrance to the challenge window, which gets 1.5 seconds to open before
    // its picture is taken.
    entrance->GoToChallenge();
    game->StepSeconds(1.5);
    Save("challenge_window");
    auto* window = dynamic_cast<ChallengeWindow*>(MapWindow(WindowType::ChallengeWindow));
    ChallengeSlot* slot = window->_scrollView->GetSlot(0);
    ASSERT_NE(slot, nullptr);
    ExpectOnScreen(slot->_playButton.Get(), "the first slot's play button");
    ExpectOnScreen(window->_rewardsView->_collectMoreButton.Get(), "the claim button");
    ExpectOnScreen(window->_titleText.Get(), "the title");

    // The button is pressed by a real tap at its place on the screen. The layout is updated first
    // so that its centre is current, and the root canvas then converts that point to the screen
    // position Tap expects.
    engine::Canvas::ForceUpdateCanvases();
    game->Tap(slot->gameObject()
                  ->GetComponentInParent<engine::Canvas>()
                  ->rootCanvas()
                  ->CanvasToScreen()
                  .Apply(slot->_playButton->gameObject()
                             ->GetComponent<engine::RectTransform>()
                             ->WorldCenter()));
    // The tap replaces the map by the scene, so the map's windows and the slot are not used after
    // this.
    ASSERT_TRUE(startup_test::Until(
        *game,
        [] {
            return hoplay::Ui() != nullptr && hoplay::StartScreen() != nullptr &&
                   hoplay::StartScreen()->gameObject()->activeInHierarchy();
        },
        4000, "the scene"));
    game->StepSeconds(1.0);
    // The summary is shown directly, without a play. Its numbers fit together: 450 from this play
    // on top of an old 250 make 700.
    hoplay::Ui()->ShowChallengeSummaryWindow(0, 450, 250, 700);
    // Gives the summary time to reach its final state, so the picture and the checks do not catch
    // it halfway.
    game->StepSeconds(4.0);
    Save("challenge_summary");
    ChallengeSummaryWindow* summary = hoplay::Ui()->windowsCreator->ChallengeSummaryWindow();
    ExpectOnScreen(summary->_playAgainButton.Get(), "play again");
    ExpectOnScreen(summary->_stars.back().Get(), "the last star");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChallengeScreenshotTest,
                         ::testing::Values(Shot{1280, 720}, Shot{2560, 1440}),
                         [](const auto& info) {
                             // Names a run after its size, such as 1280x720. Digits and a letter
                             // are characters that gtest accepts in a test name.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace game
