/*
 * Renders the connect window of the hidden-object scene with the software backend, once per screen
 * size, and checks that its main parts stay inside the screen. A test boots the game at the given
 * size and launches a picture, then calls Draw to attach a renderer, and from then on Save takes a
 * screenshot whenever a face is ready. ExpectOnScreen works on layout rectangles, not on the
 * pixels of the image.
 */
#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/hidden_object/HOUIController.h"
#include "game/hidden_object/HOWindowsCreator.h"
#include "game/social/FacebookConnectHOWindow.h"
#include "game/social/FacebookRewardSlot.h"
#include "tests/game/hidden_object/HoHarness.h"
#include "tests/game/social/SocialHarness.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The scene's connect window drawn for real at two screen sizes, both faces
// (also copied into $LANTERNHALL_SHOT_DIR when it is set, to look at them).
namespace game {
namespace {

struct Shot {
    int width;
    int height;
};

class ConnectHOScreenshotTest : public ::testing::TestWithParam<Shot> {
protected:
    // The renderer was built on the game's engine, so it has to go before the game does.
    void TearDown() override {
        renderer.reset();
        game.reset();
        startup_test::ResetStatics();
    }
    // Needs a booted game, with the scene already launched so that its canvases are among those
    // found below.
    void Draw() {
        std::string error;
        auto backend = engine::RenderBackend::Create("software", GetParam().width,
                                                     GetParam().height, "shots", &error);
        ASSERT_TRUE(backend) << error;
        renderer = std::make_unique<engine::Renderer>(game->engine(), std::move(backend));
        // Only the frames the screenshots read are drawn; the game plays the same.
        renderer->SetDrawOnDemand(true);
        // These canvases were enabled before the renderer existed; switching each off and on runs
        // their enabling again now that it does.
        for (engine::Canvas* canvas : engine::GameObject::FindObjectsOfType<engine::Canvas>()) {
            canvas->SetEnabled(false);
            canvas->SetEnabled(true);
        }
    }
    void Save(const std::string& name) {
        game->StepFrames(2);
        // The request has to come before the step: drawing is on demand, so the frame stepped next
        // is the one that gets drawn and saved.
        renderer->DrawNextFrame();
        game->StepFrames(1);
        testsupport::SaveScreenshot(*renderer, data.path(), name, GetParam().width,
                                    GetParam().height);
    }
    // Inside the screen, whose UI is laid out on the canvas's own scale.
    void ExpectOnScreen(engine::Transform* t, const char* what) {
        // Brings the layout up to date first, so the rectangle read below is the current one. Half
        // a pixel of tolerance absorbs rounding: at a width of 1280 a right edge of 1280.5 still
        // passes.
        engine::Canvas::ForceUpdateCanvases();
        auto* rt = dynamic_cast<engine::RectTransform*>(t);
        ASSERT_NE(rt, nullptr) << what;
        const engine::Rect r = rt->WorldRect();
        EXPECT_GE(r.x, -0.5f) << what;
        EXPECT_GE(r.y, -0.5f) << what;
        EXPECT_LE(r.x + r.width, GetParam().width + 0.5f) << what;
        EXPECT_LE(r.y + r.height, GetParam().height + 0.5f) << what;
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    std::unique_ptr<engine::Renderer> renderer;
};

TEST_P(ConnectHOScreenshotTest, BothFacesFitTheScreen) {
    game = hotest::BootToMap(data.path(), GetParam().width, GetParam().height);
    ASSERT_TRUE(hotest::LaunchPicture(*game, "lucys_trunk"));
    HOUIController* ui = GameManager::HOUIController.Get();
    auto* window = dynamic_cast<FacebookConnectHOWindow*>(
        ui->windowsCreator->Get(HOWindowsCreator::Window::FacebookConnectHOWindow));
    ASSERT_NE(window, nullptr);
    Draw();
    GameManager::DisableBackButton = false;
    ui->ShowFacebookConnectHOWindow();
    Save("connect_ho");
    ExpectOnScreen(window->facebookButton->transform(), "the login button");
    ExpectOnScreen(window->closeButton->transform(), "the close button");
    ExpectOnScreen(window->rewardSlots[1]->transform(), "the second cell");

    // The login turns the window to its claim face within these frames, which is the second face
    // to draw.
    window->facebookButton->Press();
    game->StepFrames(3);
    Save("claim_ho");
    ExpectOnScreen(window->topPanelObject->transform(), "the window's bar");
    ExpectOnScreen(window->claimButton->transform(), "the claim button");
}

// The size becomes the test's suffix, such as 1280x720, since GoogleTest allows only letters,
// digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Sizes, ConnectHOScreenshotTest,
                         ::testing::Values(Shot{1280, 720}, Shot{2560, 1440}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace game
