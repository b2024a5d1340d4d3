/*
 * Checks how AssetManager answers for sprites and atlases from three sources: resource lists that
 * loaders bring in, atlases stored by name, and late-bound atlas requests. The fixture resets the
 * run state around each test and creates the manager in SetUp, so loaders and requests made in a
 * test body find it already there. In the first two sources the first entry under a key wins,
 * while requests are kept pending until InvokeAtlasCallbacks answers or drops them.
 */
#include "engine/core/GameObject.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "game/content/AssetManager.h"
#include "game/content/AtlasRequests.h"
#include "game/content/ResourceLoader.h"
#include "game/core/GameManager.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

namespace game {
namespace {

std::shared_ptr<engine::SpriteAtlas> MakeAtlas(const std::string& name) {
    auto tex = engine::Texture::Solid(name + "_page", 4, 4, 255, 0, 0, 255);
    return engine::SpriteAtlas::FromTextures(
        name, R"({"pages":["p.png"],"frames":[{"name":"a","page":0,"x":0,"y":0,"w":2,"h":2}]})",
        {tex});
}

class AssetManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::ResetRunState();
        assets = engine::GameObject::Create("assets")->AddComponent<AssetManager>();
    }
    void TearDown() override { GameManager::ResetRunState(); }

    // The batch stays open until the function returns, so type and spritesList are filled in
    // before it closes. Keep it declared ahead of AddComponent.
    ResourceLoader* MakeLoader(ResourceLoader::LoaderType type, const std::string& id) {
        engine::AwakeBatch batch;
        auto* loader = engine::GameObject::Create("list")->AddComponent<ResourceLoader>();
        loader->type = type;
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = id;
        loader->spritesList.push_back({id, sprite});
        return loader;
    }

    testsupport::TestGame game;
    AssetManager* assets = nullptr;
};

TEST_F(AssetManagerTest, FirstListOfATypeServesAndRemovalClearsTheType) {
    ResourceLoader* first = MakeLoader(ResourceLoader::LoaderType::RESOURCE, "coin");
    ResourceLoader* second = MakeLoader(ResourceLoader::LoaderType::RESOURCE, "gem");
    ASSERT_NE(assets->GetSprite(ResourceLoader::LoaderType::RESOURCE, "coin"), nullptr);
    EXPECT_EQ(assets->GetSprite(ResourceLoader::LoaderType::RESOURCE, "gem"), nullptr);
    // Compares addresses: the manager hands out the first loader's own list, not a copy.
    EXPECT_EQ(assets->GetSprites(ResourceLoader::LoaderType::RESOURCE), &first->GetList());
    EXPECT_EQ(assets->GetSprite(ResourceLoader::LoaderType::SHOP, "coin"), nullptr);

    // The second loader never served a sprite, yet its removal clears the whole type. "coin" is
    // gone afterwards although the first loader's object was not destroyed.
    engine::Destroy(second->gameObject());
    game.Step();
    EXPECT_EQ(assets->GetSprite(ResourceLoader::LoaderType::RESOURCE, "coin"), nullptr);
    EXPECT_EQ(assets->GetSprites(ResourceLoader::LoaderType::RESOURCE), nullptr);

    // With the type cleared, the next loader to arrive serves it, so "gem" is now found.
    MakeLoader(ResourceLoader::LoaderType::RESOURCE, "gem");
    EXPECT_NE(assets->GetSprite(ResourceLoader::LoaderType::RESOURCE, "gem"), nullptr);
}

TEST_F(AssetManagerTest, AtlasesFirstStaysAndUnknownRemovalDoesNothing) {
    auto a = MakeAtlas("map_0");
    ASSERT_NE(a, nullptr);
    assets->AddSpriteAtlas("map_0", a);
    // This atlas is equal in content but a different object, so the pointer comparison below tells
    // which one was kept.
    assets->AddSpriteAtlas("map_0", MakeAtlas("map_0"));
    EXPECT_EQ(assets->GetSpriteAtlas("map_0"), a);
    assets->RemoveSpriteAtlas("unknown");
    EXPECT_NE(assets->GetSpriteFromAtlas("map_0", "a"), nullptr);
    EXPECT_EQ(assets->GetAllSpritesFromAtlas("map_0")->size(), 1u);
    EXPECT_FALSE(assets->GetAllSpritesFromAtlas("unknown").has_value());
}

TEST_F(AssetManagerTest, LateBoundRequestsAreAnsweredOnceOrDropped) {
    assets->AddSpriteAtlas("light_tower", MakeAtlas("light_tower"));
    int answered = 0;
    int secondAnswered = 0;
    int lateAnswered = 0;
    AtlasRequests::Request("light_tower", [&](const auto& atlas) {
        EXPECT_EQ(atlas->name(), "light_tower");
        ++answered;
    });
    // Pending for the same tag: dropped.
    AtlasRequests::Request("light_tower", [&](const auto&) { ++secondAnswered; });
    // No atlas of this name is stored when the callbacks are invoked, so the request is discarded
    // without being called.
    AtlasRequests::Request("lucys_trunk", [&](const auto&) { ++lateAnswered; });
    assets->InvokeAtlasCallbacks();
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(secondAnswered, 0);
    EXPECT_EQ(lateAnswered, 0);
    EXPECT_TRUE(assets->callbacks.empty());

    // The atlas that came too late does not revive the dropped request.
    assets->AddSpriteAtlas("lucys_trunk", MakeAtlas("lucys_trunk"));
    // The light_tower atlas is still stored here, but its request was used up by the first call,
    // so answered stays at 1.
    assets->InvokeAtlasCallbacks();
    EXPECT_EQ(lateAnswered, 0);
    EXPECT_EQ(answered, 1);
}

}  // namespace
}  // namespace game
