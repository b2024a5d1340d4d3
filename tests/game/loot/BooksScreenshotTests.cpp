/*
 * Boots the game at the screen size of the test parameter and plays it to a books screen without
 * drawing anything. There it checks that the active buttons fit the screen, and creates a software
 * renderer just for the few frames of the picture. Because the renderer comes late, layers that
 * already exist have to be made to join it, and it is dropped again after each shot.
 */
#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/hidden_object/ItemCameraLayer.h"
#include "game/hidden_object/SummaryWindow.h"
#include "game/loot/ClaimBookPopup.h"
#include "game/loot/LootBoxWindow.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowsCreator.h"
#include "tests/game/hidden_object/HoPlayHarness.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

// The books window and the summary's book popup drawn for real at two screen
// sizes (also written into $LANTERNHALL_SHOT_DIR when it is set, to look at
// them), every button of the window inside the screen.
namespace game {
namespace {

using namespace hoplay;

// Given both to the boot and to the renderer, so layout and picture have the same size.
struct Shot {
    int width;
    int height;
};

class BooksScreenshotTest : public ::testing::TestWithParam<Shot> {
protected:
    // The save is put in place before the boot, which then loads it.
    void Boot(const std::string& fixture) {
        ResetStatics();
        maptest::PlaceSave(data.path(), fixture);
        game = BootToMap(data.path(), GetParam().width, GetParam().height);
    }
    // The renderer joins the scene that is loaded; it is made after a switch.
    void Render() {
        std::string error;
        auto backend = engine::RenderBackend::Create("software", GetParam().width,
                                                     GetParam().height, "shots", &error);
        ASSERT_TRUE(backend) << error;
        renderer = std::make_unique<engine::Renderer>(game->engine(), std::move(backend));
        // Screen layers made before this renderer join it when switched off and on.
        for (engine::Canvas* canvas : engine::GameObject::FindObjectsOfType<engine::Canvas>()) {
            // Only layers that are on get switched off and on; touching the others would show what
            // the game had hidden.
            if (canvas->isActiveAndEnabled()) {
                canvas->SetEnabled(false);
                canvas->SetEnabled(true);
            }
        }
        // These layers need the same switching as the canvases, and under the same condition.
        for (ItemCameraLayer* layer : engine::GameObject::FindObjectsOfType<ItemCameraLayer>()) {
            if (layer->isActiveAndEnabled()) {
                layer->SetEnabled(false);
                layer->SetEnabled(true);
            }
        }
    }
    void TearDown() override {
        // The renderer was built on the game's engine, so it has to go first.
        renderer.reset();
        game.reset();
        ResetStatics();
    }
    // Draws only the frames of the shot: rendering every frame at the large
    // size would make the test slow.
    void Save(const std::string& name) {
        Render();
        // The renderer has drawn nothing yet; these frames fill it before the picture is taken.
        game->StepFrames(3);
        const auto image = testsupport::SaveScreenshot(*renderer, data.path(), name,
                                                       GetParam().width, GetParam().height);
        ASSERT_TRUE(image.has_value());
        // Dropped at once, so the seconds stepped up to the next shot cost no drawing.
        renderer.reset();
    }
    // Every shown button of the window lies inside the screen.
    void ExpectButtonsOnScreen(engine::GameObject* root) {
        // Brings the layout up to date, or the corners could still be those from before the last
        // change.
        engine::Canvas::ForceUpdateCanvases();
        for (engine::Button* b : root->GetComponentsInChildren<engine::Button>()) {
            // A button that is off, by itself or through a parent, is not seen and may lie
            // anywhere.
            if (!b->gameObject()->activeInHierarchy()) {
                continue;
            }
            auto* rt = engine::RectTransform::Of(b->transform());
            engine::Canvas* canvas = b->gameObject()->GetComponentInParent<engine::Canvas>();
            ASSERT_TRUE(rt != nullptr && canvas != nullptr);
            for (engine::Vec2 corner : rt->GetWorldCorners()) {
                // The nearest canvas may be a nested one, so the mapping to the screen is taken
                // from its root. Half a pixel of rounding is allowed: at a width of 1280, x may
                // run from -0.5 to 1280.5.
                const engine::Vec2 p = canvas->rootCanvas()->CanvasToScreen().Apply(corner);
                EXPECT_GE(p.x, -0.5f) << b->gameObject()->name();
                EXPECT_GE(p.y, -0.5f) << b->gameObject()->name();
                EXPECT_LE(p.x, GetParam().width + 0.5f) << b->gameObject()->name();
                EXPECT_LE(p.y, GetParam().height + 0.5f) << b->gameObject()->name();
            }
        }
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    // Null except while a shot is being made.
    std::unique_ptr<engine::Renderer> renderer;
};

TEST_P(BooksScreenshotTest, TheBooksWindowClosedOpenAndSmall) {
    Boot("books.json");
    GameManager::UIController->ShowLootBox();
    game->StepSeconds(1.0);
    auto* window = dynamic_cast<LootBoxWindow*>(
        GameManager::UIController->windowsCreator->Get(WindowType::LootBoxWindow));
    ASSERT_NE(window, nullptr);
    ExpectButtonsOnScreen(window->gameObject());
    Save("books_window");
    window->OpenBook1();
    game->StepSeconds(3.0);
    ExpectButtonsOnScreen(window->gameObject());
    Save("books_special_opened");
    // The special book is claimed before the next one is opened, so the last shot shows the small
    // book and not the first one again.
    window->Claim();
    game->StepSeconds(2.0);
    window->OpenBook0();
    game->StepSeconds(3.0);
    ASSERT_NE(window->book(), nullptr);
    ExpectButtonsOnScreen(window->gameObject());
    Save("books_small_opened");
}

TEST_P(BooksScreenshotTest, TheSummaryShowsTheBookAPlayEarned) {
    Boot("launch_progress.json");
    // Each stage needs the one before it, so the play stops at the first that fails and the assert
    // names it.
    ASSERT_TRUE(StartPlay(*game, "greenhouse"));
    ASSERT_TRUE(FindAll(*game));
    ASSERT_TRUE(FindSpecialObject(*game));
    ASSERT_TRUE(RunToResults(*game));
    ClaimBookPopup* popup = Ui()->SummaryWindow()->claimBookPopup.Get();
    ASSERT_NE(popup, nullptr);
    // The popup comes some time after the results, so the test waits for it to be shown; a further
    // 0.6 seconds keep the shot from catching its first frame.
    ASSERT_TRUE(game->RunUntil([&] { return popup->IsShown(); }, 900, "the book popup"));
    game->StepSeconds(0.6);
    ExpectButtonsOnScreen(popup->gameObject());
    Save("summary_book_popup");
}

// Both sizes have the same shape, the second being exactly twice the first (1280 x 2 = 2560, 720 x
// 2 = 1440), so they test scaling and not another aspect ratio.
INSTANTIATE_TEST_SUITE_P(Sizes, BooksScreenshotTest,
                         ::testing::Values(Shot{1280, 720}, Shot{2560, 1440}));

}  // namespace
}  // namespace game
