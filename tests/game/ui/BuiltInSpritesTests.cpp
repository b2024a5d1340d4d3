/*
 * Writes small atlas tables and a page into a temporary folder, makes that folder the resource
 * root, and checks which sprite lists reach the asset manager. One list is complete, one lacks its
 * page and one has broken JSON, so a single run covers success and two kinds of failure. A
 * separate test covers the colour helpers used on UI images.
 */
#include "game/ui/BuiltInSprites.h"

#include "engine/core/GameObject.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Png.h"
#include "engine/io/Resources.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"
#include "game/content/AssetManager.h"
#include "game/core/Common.h"
#include "game/core/GameManager.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace game {
namespace {

using Type = ResourceLoader::LoaderType;

// A built-in asset folder holding the atlases the test writes.
class BuiltInSpritesTest : public ::testing::Test {
protected:
    // The root has to point at the temporary folder before a test calls BuiltInSprites::Create,
    // and the asset manager has to exist before it can be asked for sprites.
    void SetUp() override {
        GameManager::ResetRunState();
        std::filesystem::create_directories(folder.path() / "Sprites");
        game.io().resources().SetRoot(folder.path());
        assets = engine::GameObject::Create("Assets")->AddComponent<AssetManager>();
    }
    void TearDown() override { GameManager::ResetRunState(); }

    void Write(const std::string& name, std::string_view text) {
        ASSERT_TRUE(engine::AtomicFile::Write(folder.path() / "Sprites" / name, text));
    }
    // Encodes a real 8 x 4 picture, 8 * 4 * 4 = 128 bytes of 255, so both 4 x 4 frames of Table
    // fit side by side: x 0 to 4 and x 4 to 8.
    void WritePage(const std::string& name) {
        engine::RgbaImage image{8, 4, engine::Bytes(8 * 4 * 4, 255)};
        auto png = engine::Png::Encode(image);
        ASSERT_TRUE(png.has_value());
        ASSERT_TRUE(
            engine::AtomicFile::Write(folder.path() / "Sprites" / name, engine::ByteView(*png)));
    }
    static std::string Table(const std::string& page) {
        return R"({"pages": [")" + page +
               R"("], "frames": [
                 {"name": "icon_stars", "page": 0, "x": 0, "y": 0, "w": 4, "h": 4},
                 {"name": "stars", "page": 0, "x": 4, "y": 0, "w": 4, "h": 4}]})";
    }

    testsupport::TempDir folder;
    testsupport::TestGame game;
    AssetManager* assets = nullptr;
};

TEST_F(BuiltInSpritesTest, ShippedListsRegisterAndABrokenOneIsLeftOut) {
    Write("RESOURCE.atlas.json", Table("RESOURCE_0.png"));
    WritePage("RESOURCE_0.png");
    // Its page is missing: this list does not load, the others still do.
    Write("UI_ELEMENTS.atlas.json", Table("UI_ELEMENTS_0.png"));
    Write("SHOP.atlas.json", "{ not json");

    engine::GameObject* go = BuiltInSprites::Create();
    ASSERT_NE(go, nullptr);
    game.Step();
    EXPECT_NE(assets->GetSprite(Type::RESOURCE, "icon_stars"), nullptr);
    EXPECT_NE(assets->GetSprite(Type::RESOURCE, "stars"), nullptr);
    EXPECT_EQ(assets->GetSprites(Type::RESOURCE)->size(), 2u);
    // A list that failed reads as null, not as an empty collection, so a caller has to test the
    // pointer before using it.
    EXPECT_EQ(assets->GetSprites(Type::UI_ELEMENTS), nullptr);
    EXPECT_EQ(assets->GetSprites(Type::SHOP), nullptr);
    // One object for the run, kept across scene loads.
    EXPECT_EQ(BuiltInSprites::Create(), go);
    // Three tables were written but one component is expected: the failed lists leave none behind,
    // and the second Create adds none.
    EXPECT_EQ(go->GetComponents<ResourceLoader>().size(), 1u);

    // Called directly, LoadAtlas also gives the reason as text. It names the page when only the
    // picture is missing, and the table's path when there is no table, as for DIALOG.
    std::string error;
    EXPECT_EQ(BuiltInSprites::LoadAtlas(game.io().resources(), Type::UI_ELEMENTS, &error), nullptr);
    EXPECT_NE(error.find("UI_ELEMENTS_0.png"), std::string::npos) << error;
    error.clear();
    EXPECT_EQ(BuiltInSprites::LoadAtlas(game.io().resources(), Type::DIALOG, &error), nullptr);
    EXPECT_NE(error.find("Sprites/DIALOG.atlas.json"), std::string::npos) << error;
}

TEST(CommonColorTest, AlphaChangesAloneAndNoImageIsSkipped) {
    testsupport::TestGame game;
    auto* image = engine::GameObject::Create("Image")->AddComponent<engine::Image>();
    Common::SetColor(image, {0.2f, 0.4f, 0.6f, 1.0f});
    Common::SetColorAlpha(image, 0.25f);
    EXPECT_EQ(image->color(), (engine::Color{0.2f, 0.4f, 0.6f, 0.25f}));
    Common::SetColor(image, {1.0f, 0.0f, 0.0f, 0.5f});
    EXPECT_EQ(image->color(), (engine::Color{1.0f, 0.0f, 0.0f, 0.5f}));
    // A null image must be ignored. There is no result to compare, so getting past both calls is
    // the check.
    Common::SetColorAlpha(nullptr, 0.5f);
    Common::SetColor(nullptr, {});
}

}  // namespace
}  // namespace game
