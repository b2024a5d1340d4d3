/*
 * Renders the hidden-object picture with the software backend at three screen sizes and checks
 * that the frames are not blank. The fixture loads the picture, adds a second renderer to the
 * running game and switches on ten items. A test then fills the panel for its mode and calls Save,
 * which requests one frame, steps the game to get it drawn and samples its colours.
 */
#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "game/hidden_object/FdCamera.h"
#include "game/hidden_object/ItemCameraLayer.h"
#include "tests/game/hidden_object/HoHarness.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

// The picture and the split picture drawn for real: the harness writes both
// as PNG (also into $LANTERNHALL_SHOT_DIR when it is set, to look at them).
namespace game {
namespace {

using namespace hotest;

struct Shot {
    int width;
    int height;
};

class HoPictureScreenshotTest : public ::testing::TestWithParam<Shot> {
protected:
    void SetUp() override {
        game = BootToMap(data.path(), GetParam().width, GetParam().height);
        ASSERT_TRUE(FetchLocation(*game, "lucys_trunk"));
        SetLaunchState("lucys_trunk");
        ASSERT_TRUE(LoadPicture(*game));
        std::string error;
        auto backend = engine::RenderBackend::Create("software", GetParam().width,
                                                     GetParam().height, "shots", &error);
        // Must come before the move below: the renderer takes over the backend, and the message
        // tells why none was made.
        ASSERT_TRUE(backend) << error;
        renderer = std::make_unique<engine::Renderer>(game->engine(), std::move(backend));
        // Only the frames the screenshots read are drawn; the game plays the same.
        renderer->SetDrawOnDemand(true);
        // The scene's screen layers joined the harness's own renderer when they
        // were made; switched off and on they join this one as well.
        for (engine::Canvas* canvas : engine::GameObject::FindObjectsOfType<engine::Canvas>()) {
            canvas->SetEnabled(false);
            canvas->SetEnabled(true);
        }
        for (ItemCameraLayer* layer : engine::GameObject::FindObjectsOfType<ItemCameraLayer>()) {
            layer->SetEnabled(false);
            layer->SetEnabled(true);
        }
        // Takes the first ten items, so the picture must define at least that many.
        for (size_t i = 0; i < 10; ++i) {
            HoItem* item = Builder()->hoItemList[i];
            item->SetActive(true);
            items.push_back(item);
        }
    }
    void TearDown() override {
        // The renderer was built on the game's engine, so it has to go before the game does.
        renderer.reset();
        game.reset();
        ResetStatics();
    }

    // Writes the frame and checks it reads as a picture, not a blank.
    void Save(const std::string& name) {
        game->StepFrames(2);
        // With drawing on demand, the request has to come before the step that draws the frame;
        // the two steps before it run undrawn.
        renderer->DrawNextFrame();
        game->StepFrames(1);
        const auto image = testsupport::SaveScreenshot(*renderer, data.path(), name,
                                                       GetParam().width, GetParam().height);
        ASSERT_TRUE(image.has_value());
        std::set<uint32_t> colours;
        // Looks at every 97th pixel, four bytes each, which is about 9,500 samples at 1280 x 720.
        // As 97 does not divide the widths used, the sampled columns shift from row to row. The i
        // + 3 bound keeps the last read inside the buffer.
        for (size_t i = 0; i + 3 < image->pixels.size(); i += 4 * 97) {
            // Packs the first three bytes into one number, so 1, 2, 3 becomes 0x010203; the fourth
            // byte is left out and cannot make equal colours differ.
            colours.insert(static_cast<uint32_t>(image->pixels[i]) << 16 |
                           static_cast<uint32_t>(image->pixels[i + 1]) << 8 | image->pixels[i + 2]);
        }
        EXPECT_GT(colours.size(), 200u) << name << " looks blank";
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    std::unique_ptr<engine::Renderer> renderer;
    std::vector<HoItem*> items;
};

TEST_P(HoPictureScreenshotTest, ThePictureWithItsWordPanel) {
    Panel()->CreateSlots(items, HoType::Type::WORDS);
    Save("ho_picture");
}

TEST_P(HoPictureScreenshotTest, ThePictureWithItsPicturePanel) {
    Panel()->CreateSlots(items, HoType::Type::SHAPES);
    Save("ho_shapes");
}

TEST_P(HoPictureScreenshotTest, TheSplitPictureWithItsDifferencesCount) {
    HOSceneLogic* logic = Logic();
    logic->hoType = HoType::Type::DIFFERENCES;
    logic->fdMirror = false;
    logic->fdGameMode = HOSceneLogic::FDGameMode::MIXED;
    // The single camera goes off and the two half cameras go on, so the halves are not drawn over
    // by the whole picture.
    logic->HoCamera()->HOCamera()->SetEnabled(false);
    logic->FdLeftCamera()->FdCameraObject()->SetEnabled(true);
    logic->FdRightCamera()->FdCameraObject()->SetEnabled(true);
    logic->FdLeftCamera()->transform()->SetPosition({-1665.0f, 0.0f, -10.0f});
    logic->FdRightCamera()->transform()->SetPosition({555.0f, 0.0f, -10.0f});
    // Five items are searched for, and the same list goes to the panel, so the count starts from a
    // total of five.
    logic->searchHOItemList.assign(items.begin(), items.begin() + 5);
    logic->BuildFdScene(Builder()->decoList);
    Panel()->CreateSlots(logic->searchHOItemList, HoType::Type::DIFFERENCES);
    Save("ho_split");
}

// Runs the three tests at each size, nine runs in all; the sizes share the 16:9 shape and differ
// in scale.
INSTANTIATE_TEST_SUITE_P(Sizes, HoPictureScreenshotTest,
                         ::testing::Values(Shot{1920, 1080}, Shot{1280, 720}, Shot{2560, 1440}));

}  // namespace
}  // namespace game
