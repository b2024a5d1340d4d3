/*
 * Puts each dialog window on screen and judges it by its layout and its pixels. A test first
 * brings up the scene it needs, then calls Draw so the canvases already there reach the renderer,
 * and then creates the dialog, shows the window and gives it time before Save. Two of the tests
 * also measure the text box against the button and panel.
 */
#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "game/story/dialog/DialogWidgets.h"
#include "game/story/dialog/DialogWindow.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "tests/game/story/dialog/DialogHarness.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

// Both dialog windows drawn for real at three screen sizes: the harness
// writes them as PNG (also into $LANTERNHALL_SHOT_DIR when it is set, to
// look at them).
namespace game {
namespace {

using namespace dialogtest;

struct Shot {
    int width;
    int height;
};

class DialogScreenshotTest : public ::testing::TestWithParam<Shot> {
protected:
    void SetUp() override {
        game = BootToMap(data.path(), GetParam().width, GetParam().height);
        // Gets the tutorial's offer and the daily gifts, which the helper closes, out of the
        // picture.
        DeclineTheTutorial(*game);
    }
    void TearDown() override {
        // The renderer was built on the game's engine, so it has to go before the game does.
        renderer.reset();
        game.reset();
        ResetStatics();
    }
    // A drawing renderer from here on; the screen layers made so far join it.
    void Draw() {
        std::string error;
        auto backend = engine::RenderBackend::Create("software", GetParam().width,
                                                     GetParam().height, "shots", &error);
        ASSERT_TRUE(backend) << error;
        renderer = std::make_unique<engine::Renderer>(game->engine(), std::move(backend));
        // Only the frames the screenshots read are drawn; the game plays the same.
        renderer->SetDrawOnDemand(true);
        // Only canvases found at this moment are switched off and on, which is why the scene tests
        // load their scene before calling Draw.
        for (engine::Canvas* canvas : engine::GameObject::FindObjectsOfType<engine::Canvas>()) {
            canvas->SetEnabled(false);
            canvas->SetEnabled(true);
        }
    }
    void Save(const std::string& name) {
        game->StepFrames(2);
        // With drawing on demand, the request must come before the step that is to produce the
        // frame.
        renderer->DrawNextFrame();
        game->StepFrames(1);
        const auto image = testsupport::SaveScreenshot(*renderer, data.path(), name,
                                                       GetParam().width, GetParam().height);
        ASSERT_TRUE(image.has_value());
        std::set<uint32_t> colours;
        // Reads every 97th pixel at four bytes each, about 21,000 samples at 1920x1080. As 97
        // divides none of the widths used, the samples shift columns from row to row. The i + 3
        // bound keeps the last read inside the buffer, and an empty image gives no colours and
        // fails below.
        for (size_t i = 0; i + 3 < image->pixels.size(); i += 4 * 97) {
            // Packs red, green and blue into one number and leaves out the fourth byte: 30, 24, 20
            // becomes 0x1E1814.
            colours.insert(static_cast<uint32_t>(image->pixels[i]) << 16 |
                           static_cast<uint32_t>(image->pixels[i + 1]) << 8 | image->pixels[i + 2]);
        }
        EXPECT_GT(colours.size(), 100u) << name << " looks blank";
    }

    // The text wraps inside its box, so the box must keep clear of the button.
    static void ExpectTextClearOfTheButton(engine::GameObject* window) {
        engine::Canvas::ForceUpdateCanvases();
        auto rectOf = [&](std::string_view name) {
            engine::GameObject* go = FindDeep(window, name);
            EXPECT_NE(go, nullptr) << name;
            // A missing object is recorded as a failure and read as an empty rectangle, so the
            // other checks still run.
            return go != nullptr
                       ? dynamic_cast<engine::RectTransform*>(go->transform())->WorldRect()
                       : engine::Rect{};
        };
        const engine::Rect text = rectOf("DialogText");
        const engine::Rect button = rectOf(DialogWidgets::NEXT_BUTTON_NAME);
        const engine::Rect panel = rectOf("TextPanel");
        // Touching edges pass: text from 100 with width 500 may meet a button that starts at 600.
        EXPECT_LE(text.x + text.width, button.x);
        EXPECT_GE(text.x, panel.x);
        EXPECT_LE(button.x + button.width, panel.x + panel.width);
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    std::unique_ptr<engine::Renderer> renderer;
};

TEST_P(DialogScreenshotTest, TheMapsDialogWindow) {
    Draw();
    auto* window = dynamic_cast<DialogWindow*>(GameManager::UIController->DialogWindow());
    ASSERT_NE(window, nullptr);
    GameManager::DialogManager->Create("dialog_port_build", window, false);
    GameManager::UIController->ShowDialogWindow();
    game->StepSeconds(0.6);
    ExpectTextClearOfTheButton(window->gameObject());
    Save("dialog_map_vodud");
    GameManager::DialogManager->NextDialog();
    Save("dialog_map_lucy");
}

TEST_P(DialogScreenshotTest, TheSceneDialogWindowOverTheBuiltInVideo) {
    // The real clip, so the picture behind the window is the video's.
    engine::VideoPlayer::SetBackend("ffmpeg");
    // Loading builds the scene's VideoPlayer, so the backend is chosen before this.
    game->LoadScene(BARE_SCENE);
    game->StepFrames(2);
    Draw();
    // The bare scene leaves its window inactive, hence the true.
    auto* window = engine::GameObject::FindObjectOfType<NewDialogWindow>(true);
    ASSERT_NE(window, nullptr);
    SetLocation("lucys_trunk");
    GameManager::DialogManager->Create("dialog_lucy_intro", window, true);
    window->StartBackgroundAnimation();
    window->Show();
    game->StepSeconds(2.0);
    ExpectTextClearOfTheButton(window->gameObject());
    Save("dialog_scene_video");
    // Create shows the first of this dialog's four lines, so two advances reach the third and the
    // dialog is not yet completed.
    GameManager::DialogManager->NextDialog();
    GameManager::DialogManager->NextDialog();
    game->StepSeconds(1.0);
    Save("dialog_scene_video_henry");
}

TEST_P(DialogScreenshotTest, TheSceneDialogWindowOverThePicture) {
    game->LoadScene(BARE_SCENE);
    game->StepFrames(2);
    Draw();
    auto* window = engine::GameObject::FindObjectOfType<NewDialogWindow>(true);
    ASSERT_NE(window, nullptr);
    SetLocation("henrys_house");
    GameManager::DialogManager->Create("dialog_henry_intro", window, true);
    window->StartBackgroundAnimation();
    window->Show();
    game->StepSeconds(1.0);
    Save("dialog_scene_picture");
}

// All three sizes are 16:9, so these runs vary the scale but not the shape of the screen.
INSTANTIATE_TEST_SUITE_P(Sizes, DialogScreenshotTest,
                         ::testing::Values(Shot{1920, 1080}, Shot{1280, 720}, Shot{2560, 1440}));

}  // namespace
}  // namespace game
