/*
 * Checks the authoring preview of a wheel at three distances from the game. First it is built
 * beside the real wheel from the same record and compared with it piece by piece; then it is built
 * or opened in a bare engine with the art from the built-in atlas; last it is started through the
 * application's command line and judged by its exit code and screenshot. Positions are compared
 * relative to the parent, so the two wheels need not stand in the same place.
 */
#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "engine/io/Resources.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/minigames/wheel/editor/WheelPreview.h"
#include "game/ui/BuiltInSprites.h"
#include "tests/game/minigames/WheelHarness.h"
#include "tests/support/PlayScript.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using WOF::Editor::PreviewWheelSlot;
using WOF::Editor::WheelOfFortunePreviewController;
using WOF::Editor::WheelPreviewScene;

// Loads the wheel's atlas from the built-in content. An empty root falls back to a default
// Resources. A failed load is reported with its reason, and the null atlas is still returned to
// the caller.
std::shared_ptr<engine::SpriteAtlas> WheelArt() {
    const auto& root = ContentManager::BuiltInRoot();
    const engine::Resources builtIn = root.empty() ? engine::Resources() : engine::Resources(root);
    std::string error;
    auto atlas =
        BuiltInSprites::LoadAtlas(builtIn, ResourceLoader::LoaderType::WHEEL_OF_FORTUNE, &error);
    EXPECT_TRUE(atlas) << error;
    return atlas;
}

// Gives an empty name for a null image and for an image without a sprite, which lets the tests
// tell "no picture" from a wrong one.
std::string SpriteName(const engine::Image* image) {
    return image != nullptr && image->sprite() ? image->sprite()->name : std::string();
}

// A transform's place relative to its parent: the local position and the local angle.
struct Placed {
    engine::Vec3 position;
    float rotation;
};

Placed Of(const engine::Transform* t) {
    return {t->localPosition(), t->localRotation()};
}

// Compares x, y and the angle within a thousandth and leaves z out. Angles are compared as plain
// numbers, so 0 and 360 would count as different.
void ExpectSame(const Placed& a, const Placed& b, const std::string& what) {
    EXPECT_NEAR(a.position.x, b.position.x, 1e-3f) << what;
    EXPECT_NEAR(a.position.y, b.position.y, 1e-3f) << what;
    EXPECT_NEAR(a.rotation, b.rotation, 1e-3f) << what;
}

using WheelPreviewTest = wheeltest::WheelFixture;

// The preview and the game's wheel built from one record: the same sectors
// (turn, spread, tint, icon, collider), the same digits and the same studs,
// each at the same place and angle.
TEST_F(WheelPreviewTest, ThePreviewLaysTheRecordOutAsTheGameDoes) {
    Boot();
    for (const char* id : {"wof_tools_shop", "wof_premium"}) {
        SCOPED_TRACE(id);
        Open(id);
        WOF::GameController* wheel = wheeltest::Controller();
        ASSERT_NE(wheel, nullptr);
        // Takes the same record the game's wheel was opened from, so any difference found below
        // comes from the two layouts and not from the data.
        WheelOfFortunePreviewController* preview =
            WheelPreviewScene::Build(*wheeltest::Wheel(id), WheelArt());
        ASSERT_NE(preview, nullptr);
        // The sizes must match before the loop, which uses one index for both lists.
        ASSERT_EQ(preview->Sectors().size(), wheel->Sectors().size());
        ASSERT_EQ(wheel->Sectors().size(), wheeltest::Wheel(id)->Rewards.size());
        for (size_t i = 0; i < wheel->Sectors().size(); ++i) {
            WOF::WheelSlot* g = wheel->Sectors()[i].Get();
            PreviewWheelSlot* p = preview->Sectors()[i].Get();
            const std::string what = "sector " + std::to_string(i);
            EXPECT_FLOAT_EQ(p->Rotation(), g->Rotation()) << what;
            EXPECT_FLOAT_EQ(p->Spread(), g->Spread()) << what;
            EXPECT_EQ(p->Tint(), g->Tint()) << what;
            ExpectSame(Of(p->transform()), Of(g->transform()), what);
            EXPECT_EQ(SpriteName(p->Icon()), SpriteName(g->Icon())) << what;
            // Without this, two sectors that both lack a picture would pass as equal, each with an
            // empty name.
            EXPECT_FALSE(SpriteName(p->Icon()).empty()) << what;
            ExpectSame(Of(p->Icon()->transform()), Of(g->Icon()->transform()), what + " icon");
            EXPECT_EQ(p->Icon()->transform()->localScale(), g->Icon()->transform()->localScale());
            // The outline points are compared exactly, with no tolerance, unlike the placements.
            EXPECT_EQ(p->_collider->points, g->_collider->points) << what;
            // The digit lists are walked with one index as well, so an unequal length stops the
            // test here.
            ASSERT_EQ(p->Digits().size(), g->Digits().size()) << what;
            for (size_t d = 0; d < g->Digits().size(); ++d) {
                ExpectSame(Of(p->Digits()[d].Get()), Of(g->Digits()[d].Get()),
                           what + " digit " + std::to_string(d));
                EXPECT_EQ(p->Digits()[d]->gameObject()->GetComponent<engine::Text>()->text(),
                          g->Digits()[d]->gameObject()->GetComponent<engine::Text>()->text());
            }
            const auto& gs = wheel->StudsOf(g);
            const auto& ps = preview->StudsOf(p);
            ASSERT_EQ(ps.size(), gs.size()) << what;
            for (size_t s = 0; s < gs.size(); ++s) {
                ExpectSame(Of(ps[s].Get()), Of(gs[s].Get()), what + " stud " + std::to_string(s));
            }
        }
        // Nothing of the session: the preview's sectors sparkle not and take no fingers.
        EXPECT_EQ(preview->gameObject()->GetComponentInChildren<engine::ParticleSystem>(true),
                  nullptr);
        // The preview hangs under a parent, so that parent is destroyed to take the whole preview
        // away before the next record is built. The game's wheel is unloaded separately, and the
        // wait keeps the next Open from meeting the old one.
        engine::Destroy(preview->transform()->parent()->gameObject());
        wheeltest::Loader()->Unload();
        ASSERT_TRUE(game->RunUntil([] { return !wheeltest::Loader()->IsLoaded(); }, 300,
                                   "the wheel's unload"));
    }
}

// Outside the game (no asset services at all): a prize whose picture is not
// in the preview's list shows an empty icon; the others show theirs.
TEST(WheelPreviewAloneTest, APictureMissingFromTheListShowsAnEmptyIcon) {
    testsupport::TestGame game;
    WheelOfFortune wheel;
    wheel.Id = "authoring";
    wheel.StudsSpacing = 20;
    WheelOfFortuneReward coins;
    // Two sectors of 180 degrees fill the circle. The amount of 25 needs two digits.
    coins.Angle = 180;
    coins.Amount = 25;
    coins.Image = "wheel_points";
    // Copied from the good prize, so the picture's name is the one thing that differs between the
    // two sectors.
    WheelOfFortuneReward missing = coins;
    missing.Image = "no_such_picture";
    wheel.Rewards = {coins, missing};
    WheelOfFortunePreviewController* preview = WheelPreviewScene::Build(wheel, WheelArt());
    ASSERT_EQ(preview->Sectors().size(), 2u);
    EXPECT_EQ(SpriteName(preview->Sectors()[0]->Icon()), "wheel_points");
    // The image component must still exist for this check; it just has no sprite.
    EXPECT_EQ(preview->Sectors()[1]->Icon()->sprite(), nullptr);
    EXPECT_EQ(preview->Sectors()[1]->Digits().size(), 2u) << "its amount still shows";
    // With studs 20 degrees apart, a sector of 180 degrees gets 180 / 20 = 9 of them.
    EXPECT_EQ(preview->StudsOf(preview->Sectors()[0].Get()).size(), 9u);
    // The preview's own picture list stands in for the game's assets. It returns null for an
    // unknown name, which is what leaves the second icon empty.
    ASSERT_NE(PreviewAssetManager::Instance(), nullptr);
    EXPECT_NE(PreviewAssetManager::Instance()->GetSprite("wof_rim"), nullptr);
    EXPECT_EQ(PreviewAssetManager::Instance()->GetSprite("no_such_picture"), nullptr);
}

// Opened as the authoring entry opens it (the built-in database and atlas, the
// preview as the only scene): the wheel's art and every prize's picture show.
TEST(WheelPreviewAloneTest, OpenShowsTheRecordsPicturesFromTheWheelAtlas) {
    testsupport::TestGame game;
    std::string error;
    ASSERT_TRUE(WheelPreviewScene::Open("wof_tools_shop", &error)) << error;
    game.StepFrames(2);
    // Open returns just success or failure, so the controller is looked up in the scene it has
    // built.
    auto* preview = engine::GameObject::FindObjectOfType<WheelOfFortunePreviewController>();
    ASSERT_NE(preview, nullptr);
    ASSERT_FALSE(preview->Sectors().empty());
    for (const auto& sector : preview->Sectors()) {
        EXPECT_FALSE(SpriteName(sector->Icon()).empty()) << sector->Reward().Image;
        EXPECT_EQ(SpriteName(sector->_base.Get()), "wof_sector");
    }
    // An unknown id has to fail with a message that contains the id, as that text is what the
    // person at the command line has to go by.
    EXPECT_FALSE(WheelPreviewScene::Open("no_such_wheel", &error));
    EXPECT_NE(error.find("no_such_wheel"), std::string::npos) << error;
}

// The authoring entry: a known wheel is drawn and written; an unknown one
// exits 2 with its reason.
TEST(WheelPreviewAppTest, ThePreviewFlagDrawsAKnownWheelAndRefusesAnUnknownOne) {
    testsupport::TempDir dir;
    const std::filesystem::path shot = dir.path() / "preview.png";
    app::AppOptions options;
    // The options go through the real parser rather than being filled in by hand, so the flag's
    // spelling and its value are tested too.
    ASSERT_EQ(app::ParseOptions({"--headless", "--size", "1280x720", "--preview-wheel",
                                 "wof_tools_shop", "--frames", "30", "--screenshot", shot.string(),
                                 "--data-dir", (dir.path() / "d").string(), "--log-level", "warn"},
                                options)
                  .status,
              app::ParseResult::Status::Run);
    EXPECT_EQ(options.previewWheel, "wof_tools_shop");
    EXPECT_EQ(app::RunApp(options), 0);
    testsupport::ExpectScreenshot(shot);
    // The wheel's rim colours the middle of the picture, the backdrop its corner.
    const engine::ReadResult bytes = engine::FileUtil::ReadBytes(shot);
    const auto image = engine::Png::Decode(bytes.bytes);
    // Decoding can fail and give nothing, so it is checked before the pixels are read.
    ASSERT_TRUE(image.has_value());
    auto pixel = [&](int x, int y) {
        // Pixels lie row by row, four bytes each. In the 1280 wide picture, pixel (640, 360)
        // starts at byte (360 * 1280 + 640) * 4 = 1845760. The fourth byte is left out of the
        // comparison.
        const size_t i = (static_cast<size_t>(y) * image->width + x) * 4;
        return std::array<int, 3>{image->pixels[i], image->pixels[i + 1], image->pixels[i + 2]};
    };
    // An empty or single-coloured picture would have the same colour at both points and fail here.
    EXPECT_NE(pixel(640, 360), pixel(5, 5));

    // Fresh options, so that nothing from the first run, such as its screenshot path, carries
    // over.
    app::AppOptions unknown;
    // Parsing succeeds for an unknown wheel, because the parser does not judge the id. The refusal
    // comes from RunApp, as exit code 2.
    ASSERT_EQ(app::ParseOptions({"--headless", "--preview-wheel", "no_such_wheel", "--frames", "5",
                                 "--data-dir", (dir.path() / "e").string(), "--log-level", "warn"},
                                unknown)
                  .status,
              app::ParseResult::Status::Run);
    EXPECT_EQ(app::RunApp(unknown), 2);
}

}  // namespace
}  // namespace game
