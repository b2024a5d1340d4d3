/*
 * Walks through the library in one session, from the list of rows to an opened book and its
 * reading mode, and takes a picture and a layout check at each stop. Save does both and builds its
 * own renderer every time, so between the stops the game runs without one. The purchase is made
 * through the library manager before the window opens. Waiting for the rows matters, because the
 * first row is then used to open the book.
 */
#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/script/LayoutCheck.h"
#include "engine/ui/Canvas.h"
#include "game/ui/TopPanelController.h"
#include "tests/game/progression/library/LibraryWorld.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The library and the book window drawn for real at two screen sizes with
// the sample library, each passing the layout check (also copied into
// $LANTERNHALL_SHOT_DIR when it is set).
namespace game {
namespace {

using namespace librarytest;

struct Shot {
    int width;
    int height;
};

class LibraryScreenshotTest : public ::testing::TestWithParam<Shot> {
protected:
    void TearDown() override {
        // The renderer refers to the game's engine and so goes first, then the game, then the
        // static state.
        renderer.reset();
        game.reset();
        startup_test::ResetStatics();
    }
    void Save(const std::string& name) {
        std::string error;
        auto backend = engine::RenderBackend::Create("software", GetParam().width,
                                                     GetParam().height, "shots", &error);
        ASSERT_TRUE(backend) << error;
        renderer = std::make_unique<engine::Renderer>(game->engine(), std::move(backend));
        // Done after the new renderer is in place, since the canvases were made before it.
        for (engine::Canvas* canvas : engine::GameObject::FindObjectsOfType<engine::Canvas>()) {
            canvas->SetEnabled(false);
            canvas->SetEnabled(true);
        }
        game->StepFrames(3);
        testsupport::SaveScreenshot(*renderer, data.path(), name, GetParam().width,
                                    GetParam().height);
        // The picture is taken by now, and the layout check works on the UI objects, so the
        // renderer isn't kept for it.
        renderer.reset();
        // Stays null when there is no top panel, and the check then runs without a bar.
        const engine::GameObject* bar = nullptr;
        if (TopPanelController* top = GameManager::UIController->topPanelController.Get()) {
            bar = top->gameObject();
        }
        const std::vector<std::string> findings = engine::CheckLayout(engine::ScreenView(), bar);
        // The lambda joins the findings into one text with a line for each. GoogleTest evaluates
        // the streamed message only on failure, so a passing check doesn't build it.
        EXPECT_TRUE(findings.empty()) << name << ":\n"
                                      << [&] {
                                             std::string all;
                                             for (const std::string& f : findings) {
                                                 all += f + "\n";
                                             }
                                             return all;
                                         }();
    }

    // Declared in this order so that destruction runs backwards: renderer, game, then the folder.
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    std::unique_ptr<engine::Renderer> renderer;
};

TEST_P(LibraryScreenshotTest, TheLibraryAndTheBookFitTheScreen) {
    shoptest::BootOptions o;
    o.saveFixture = "library_open.json";
    // The game gets a subfolder of its own, apart from the folder handed to SaveScreenshot.
    game = shoptest::BootShop(data.path() / "data", o);
    game->SetScreenSize(GetParam().width, GetParam().height);
    game->StepSeconds(1.0);
    // The stars are set before the story part is bought, and both happen before the library opens,
    // so its rows are filled with the part already owned.
    GameManager::PlayerManager->SetResource(Config::Resources::STARS, 5, true, false);
    Library().BuyStoryPart("lucy", "c1", "p1");
    GameManager::UIController->OpenLibrary();
    // Both conditions are needed: the loading panel has to be gone and the list has to hold rows.
    // Otherwise GetSlot(0) below could be asked for a row that isn't there yet.
    ASSERT_TRUE(startup_test::Until(
        *game, [] { return !Shown(Window()->_loadingPanel) && List()->Count() > 0; }, 4000,
        "the rows"));
    game->StepSeconds(1.3);
    Save("library_window");
    List()->GetSlot(0)->Read();
    game->StepSeconds(1.5);
    Save("library_book");
    Book()->ShowReadingMode();
    game->StepFrames(2);
    Save("library_reading_mode");
}

// Each size becomes a case of its own, named like 2560x1440.
INSTANTIATE_TEST_SUITE_P(Sizes, LibraryScreenshotTest,
                         ::testing::Values(Shot{1280, 720}, Shot{2560, 1440}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace game
