#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "game/hidden_object/ItemCameraLayer.h"
#include "tests/game/hidden_object/HoPlayHarness.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

// A play drawn for real at three screen sizes: the start screen, the play with
// its HUD, and the special-object window (also written into
// $LANTERNHALL_SHOT_DIR when it is set, to look at them).
namespace game {
namespace {

using namespace hoplay;

struct PlayShot {
    int width;
    int height;
};

class HoPlayScreenshotTest : public ::testing::TestWithParam<PlayShot> {
protected:
    void SetUp() override {
        ResetStatics();
        maptest::PlaceSave(data.path(), "launch_progress.json");
        game = BootToMap(data.path(), GetParam().width, GetParam().height);
        ASSERT_TRUE(OpenLocation(*game, "lucys_trunk"));
        std::string error;
        auto backend = engine::RenderBackend::Create("software", GetParam().width,
                                                     GetParam().height, "shots", &error);
        ASSERT_TRUE(backend) << error;
        renderer = std::make_unique<engine::Renderer>(game->engine(), std::move(backend));
        // Only the frames the screenshots read are drawn; the game plays the same.
        renderer->SetDrawOnDemand(true);
        // Screen layers made before this renderer join it when switched off and on.
        for (engine::Canvas* canvas : engine::GameObject::FindObjectsOfType<engine::Canvas>()) {
            if (canvas->isActiveAndEnabled()) {
                canvas->SetEnabled(false);
                canvas->SetEnabled(true);
            }
        }
        for (ItemCameraLayer* layer : engine::GameObject::FindObjectsOfType<ItemCameraLayer>()) {
            layer->SetEnabled(false);
            layer->SetEnabled(true);
        }
    }
    void TearDown() override {
        renderer.reset();
        game.reset();
        ResetStatics();
    }

    // Writes the frame and checks it is the screen's size and not blank.
    void Save(const std::string& name) {
        game->StepFrames(2);
        renderer->DrawNextFrame();
        game->StepFrames(1);
        const auto image = testsupport::SaveScreenshot(*renderer, data.path(), name,
                                                       GetParam().width, GetParam().height);
        ASSERT_TRUE(image.has_value());
        std::set<uint32_t> colours;
        for (size_t i = 0; i + 3 < image->pixels.size(); i += 4 * 97) {
            colours.insert(static_cast<uint32_t>(image->pixels[i]) << 16 |
                           static_cast<uint32_t>(image->pixels[i + 1]) << 8 | image->pixels[i + 2]);
        }
        EXPECT_GT(colours.size(), 200u) << name << " looks blank";
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    std::unique_ptr<engine::Renderer> renderer;
};

TEST_P(HoPlayScreenshotTest, TheStartScreenThePlayAndTheSpecialObjectWindow) {
    Save("ho_start_screen");
    ASSERT_TRUE(TapStartScreen(*game));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(game->RunUntil([] { return TappableItem() != nullptr; }, 180, "an item"));
        ASSERT_TRUE(TapItem(*game, TappableItem()));
        game->StepSeconds(0.3);
    }
    Save("ho_play");
    ASSERT_TRUE(FindAll(*game, 0.4));
    game->StepSeconds(2.7);
    ASSERT_TRUE(SpecialWindow()->gameObject()->activeInHierarchy());
    Save("ho_special_item");
}

INSTANTIATE_TEST_SUITE_P(Sizes, HoPlayScreenshotTest,
                         ::testing::Values(PlayShot{1920, 1080}, PlayShot{1280, 720}, PlayShot{2560, 1440}));

}  // namespace
}  // namespace game
