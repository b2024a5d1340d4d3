#include "engine/io/IoSystem.h"
#include "engine/io/Png.h"
#include "engine/io/Resources.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/video/FfmpegModule.h"
#include "game/content/AssetManager.h"
#include "game/content/ResourceLoader.h"
#include "game/core/GameManager.h"
#include "game/map/MapArt.h"
#include "game/ui/BuiltInSprites.h"
#include "tests/game/map/MapHarness.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// The game's own sprite pages at a warm start to the map: each is sized from
// its header, and decoded only when something reads its pixels.
namespace game {
namespace {

using namespace maptest;

class BuiltInArtAtStartTest : public ::testing::Test {
protected:
    void TearDown() override {
        game.reset();
        ResetStatics();
    }
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(BuiltInArtAtStartTest, PagesWaitForTheirFirstReadAndThenMatchTheirFile) {
    game = BootToMap(data.path(), "map_progress.json");
    ASSERT_NE(Map(), nullptr);
    engine::GameObject* lists = engine::GameObject::Find(BuiltInSprites::OBJECT_NAME);
    ASSERT_NE(lists, nullptr);

    std::set<const engine::Texture*> pages;
    std::set<const engine::Texture*> waiting;
    const ResourceLoader* shop = nullptr;
    for (const ResourceLoader* list : lists->GetComponents<ResourceLoader>()) {
        if (list->Type() == ResourceLoader::LoaderType::SHOP) {
            shop = list;
        }
        for (const SpriteResource& entry : list->GetList()) {
            ASSERT_NE(entry.sprite, nullptr) << entry.id;
            pages.insert(entry.sprite->texture.get());
            if (!entry.sprite->texture->decoded()) {
                waiting.insert(entry.sprite->texture.get());
            }
        }
    }
    ASSERT_GT(pages.size(), 5u);
    // Nothing on a map without a window reads the shop's pictures.
    ASSERT_NE(shop, nullptr);
    ASSERT_FALSE(shop->GetList().empty());
    const engine::TexturePtr page = shop->GetList().front().sprite->texture;
    EXPECT_TRUE(waiting.count(page.get()) == 1) << "the shop's page was decoded at start";
    EXPECT_GT(waiting.size(), pages.size() / 2);

    // Read, it has the pixels of its file.
    engine::ReadResult file =
        engine::IoSystem::Current()->resources().LoadBytes("Sprites/" + page->name());
    ASSERT_TRUE(file) << file.error;
    auto decoded = engine::Png::Decode(file.bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(page->width(), decoded->width);
    EXPECT_EQ(page->height(), decoded->height);
    EXPECT_EQ(page->pixels(), decoded->pixels);
    EXPECT_TRUE(page->decoded());

    // The map's own art reads the same way.
    auto hud = MapArt::Atlas(MapArt::HUD_ATLAS);
    ASSERT_NE(hud, nullptr);
    ASSERT_FALSE(hud->pages().empty());
    EXPECT_EQ(hud->pages()[0]->pixels().size(),
              static_cast<size_t>(hud->pages()[0]->width() * hud->pages()[0]->height() * 4));
}

// A start to the map without a drawing backend plays the loader's clip from
// its MP4 header alone, and keeps the map's downloaded pages encoded until
// something reads them.
TEST_F(BuiltInArtAtStartTest, AStartWithoutAWindowOpensNoFfmpegAndLeavesDownloadedPagesEncoded) {
    if (engine::FfmpegModule::IsLoaded()) {
        GTEST_SKIP() << "an earlier test of this process opened a clip";
    }
    game = BootToMap(data.path(), "map_progress.json");
    ASSERT_NE(Map(), nullptr);
    EXPECT_FALSE(engine::FfmpegModule::IsLoaded());

    AssetManager* assets = GameManager::AssetManager.Get();
    ASSERT_NE(assets, nullptr);
    size_t pages = 0;
    size_t waiting = 0;
    for (const auto& [id, atlas] : assets->spriteAtlases) {
        for (const engine::TexturePtr& page : atlas->pages()) {
            ++pages;
            waiting += page->decoded() ? 0 : 1;
        }
    }
    ASSERT_GT(pages, 0u) << "the map's bundles brought no atlas";
    EXPECT_EQ(waiting, pages) << "nothing without a window reads a downloaded page";
}

}  // namespace
}  // namespace game
