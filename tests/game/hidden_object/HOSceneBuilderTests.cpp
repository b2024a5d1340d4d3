/*
 * Checks what scene 3 builds from the layers stored for a location and a version. The fixture just
 * boots to the map; each test then sets the location, version or sector in the game's statics, or
 * uses the launch helpers, and loads the picture. The builder's lists of items and scenery are
 * read after that load, which may also correct the version and the sector it was given. One test
 * registers a tiny location of its own so that the results can be checked piece by piece.
 */
#include "engine/input/BoxCollider2D.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/AssetManager.h"
#include "game/hidden_object/AmbientEffects.h"
#include "game/hidden_object/Material.h"
#include "game/hidden_object/SpriteMaterial.h"
#include "tests/game/hidden_object/HoHarness.h"

#include <gtest/gtest.h>

#include <set>

// The picture built from a layout when scene 3 starts.
namespace game {
namespace {

using namespace hotest;

// The layout types keep their kind as a plain integer, so these two helpers cast the enum in one
// place.
SlotImage Image(SlotImage::ImageType type, const std::string& name, float x, float y) {
    return {static_cast<int32_t>(type), name, x, y};
}

Layer MakeLayer(Layer::LayerType type, const std::string& name, std::vector<SlotImage> images) {
    return {static_cast<int32_t>(type), name, std::move(images)};
}

// A small location of its own: scenery, one item, an animation container; its
// atlas holds the scenery's picture and, under the layer's name, its copy.
void AddFixtureRoom(const std::string& id, int32_t version) {
    std::vector<Layer> layers = {
        MakeLayer(Layer::LayerType::Deco, "wall",
                  {Image(SlotImage::ImageType::Screen, "wall_pic", 300, 120)}),
        MakeLayer(Layer::LayerType::Item, "cup",
                  {Image(SlotImage::ImageType::Screen, "cup", -200, 50),
                   Image(SlotImage::ImageType::Hud, "cup_hud", 0, 0)}),
        MakeLayer(Layer::LayerType::Anim, "dust", {}),
    };
    // The layers are stored under a key made of id and version, while the atlas goes by the id
    // alone.
    GameManager::ContentManager->AddLayers(ContentManager::LayersKey(id, version), layers);
    auto atlas = std::make_shared<engine::SpriteAtlas>(id, std::vector<engine::TexturePtr>{});
    // The wall needs two sprites, one under its image's name and one under its layer's name. The
    // different names let a test tell which lookup was used.
    for (const char* name : {"wall_pic", "wall", "cup", "cup_hud"}) {
        engine::Sprite s;
        s.name = name;
        s.rect = {0, 0, 80, 60};
        // One pixel per unit makes the 80 by 60 rectangle the size in the world too, which is what
        // the item's collider is compared with.
        s.pixelsPerUnit = 1.0f;
        atlas->AddSprite(s);
    }
    GameManager::AssetManager->AddSpriteAtlas(id, atlas);
}

class HOSceneBuilderTest : public ::testing::Test {
protected:
    void SetUp() override { game = BootToMap(data.path()); }
    void TearDown() override {
        game.reset();
        ResetStatics();
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(HOSceneBuilderTest, ThreeLayersGiveThreeContainersOneItemAndTheSceneryPairInOrder) {
    AddFixtureRoom("fixture_room", 0);
    GameManager::LocationId = "fixture_room";
    GameManager::SceneVersion = 0;
    std::vector<HoItem*> createdItems;
    std::vector<std::string> createdDecos;
    // Subscribed before the load, as the event is raised while the picture is being built. Names
    // are copied for the scenery, and the items are kept as pointers to compare with the builder's
    // own list.
    engine::Subscription created = GameManager::EventManager->OnHOSceneCreated.Subscribe(
        [&](const std::vector<HoItem*>& items, const std::vector<engine::GameObject*>& decos) {
            createdItems = items;
            for (engine::GameObject* d : decos) {
                createdDecos.push_back(d->name());
            }
        });
    ASSERT_TRUE(LoadPicture(*game));
    HOSceneBuilder* builder = Builder();

    std::vector<std::string> containers;
    for (engine::Transform* child : builder->transform()->children()) {
        containers.push_back(child->gameObject()->name());
    }
    // The containers follow the order of the layers, and the animation layer gets one although it
    // has no images.
    EXPECT_EQ(containers, (std::vector<std::string>{"wall", "cup", "dust"}));

    // The panel picture in the item's layer adds no second item.
    ASSERT_EQ(builder->hoItemList.size(), 1u);
    HoItem* cup = builder->hoItemList.front();
    EXPECT_EQ(cup->Id(), "cup");
    EXPECT_EQ(cup->gameObject()->parentObject()->name(), "cup");
    // The order is the layer's index: the wall's layer is 0 and the cup's is 1, so the cup is
    // drawn over the wall.
    EXPECT_EQ(cup->itemRenderer->sortingOrder(), 1);
    EXPECT_EQ(cup->ItemPosition(), (engine::Vec3{-200, 50, 0}));
    EXPECT_EQ(cup->ItemCollider()->size(), (engine::Vec2{80, 60}));
    EXPECT_FALSE(cup->ItemCollider()->enabled()) << "an item is tappable only once listed";

    ASSERT_EQ(builder->decoList.size(), 2u);
    engine::GameObject* sprite = builder->decoList[0];
    engine::GameObject* copy = builder->decoList[1];
    EXPECT_EQ(sprite->name(), "wall");
    EXPECT_EQ(copy->name(), "wall_FD");
    // The sprite by its image's name, the copy by the layer's name.
    EXPECT_EQ(sprite->GetComponent<engine::SpriteRenderer>()->sprite()->name, "wall_pic");
    EXPECT_EQ(copy->GetComponent<engine::SpriteRenderer>()->sprite()->name, "wall");
    // Sprite and copy start at the same place and depth.
    for (engine::GameObject* d : builder->decoList) {
        EXPECT_EQ(d->transform()->position(), (engine::Vec3{300, 120, 0})) << d->name();
        EXPECT_EQ(d->GetComponent<engine::SpriteRenderer>()->sortingOrder(), 0) << d->name();
        EXPECT_EQ(d->parentObject()->name(), "wall");
        EXPECT_EQ(SpriteMaterial::Of(d), nullptr) << "no light material outside flashlight scenes";
    }
    EXPECT_EQ(createdItems, builder->hoItemList);
    EXPECT_EQ(createdDecos, (std::vector<std::string>{"wall", "wall_FD"}));
}

// The version a play builds when its own is not cached.
TEST_F(HOSceneBuilderTest, VersionFallsBackToTheStarsThenToTheHighestCachedBelow) {
    struct Case {
        std::vector<int32_t> cached;
        int32_t sceneVersion;
        int32_t stars;
        int32_t built;
    };
    // In the third case neither the play's version 2 nor the stars' version 2 is cached, so the
    // search goes down and stops at 1. With nothing cached the answer is -1, which a caller has to
    // tell from version 0.
    const std::vector<Case> cases = {
        {{1, 3}, 3, 1, 3},     // its own version is there
        {{0, 1}, 3, 1, 1},     // not cached: the stars' version
        {{0, 1}, 2, 2, 1},     // two versions at two stars: the highest below
        {{0, 1, 2}, 4, 5, 2},  // stars count up to 4
        {{}, 0, 0, -1},        // nothing cached
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new id for each case keeps the versions cached by one from being found by the next.
        const std::string id = "fallback_" + std::to_string(n++);
        for (int32_t v : c.cached) {
            // Empty layer lists are enough, since the choice depends on which versions are present
            // and not on what they hold.
            GameManager::ContentManager->AddLayers(ContentManager::LayersKey(id, v), {});
        }
        EXPECT_EQ(HOSceneBuilder::ChooseVersion(id, c.sceneVersion, c.stars), c.built)
            << id << " at version " << c.sceneVersion << " with " << c.stars << " stars";
    }
}

// A two-version location played at two stars builds version 1, and its items
// and panel pictures are read from that version.
TEST_F(HOSceneBuilderTest, ALaunchAtMoreStarsThanVersionsBuildsTheLastVersion) {
    ASSERT_TRUE(FetchLocation(*game, "greenhouse"));
    // Two stars: a total above the second threshold of 1800; the bundle has two versions.
    GameManager::PlayerManager->AddScore(GameManager::MapId, "sector_46", "greenhouse", 2000);
    SetLaunchState("greenhouse");
    ASSERT_EQ(GameManager::SceneVersion, 2);
    ASSERT_EQ(GameManager::ContentManager->GetAllLayersByScene("greenhouse", 2), nullptr);
    ASSERT_TRUE(LoadPicture(*game));
    // The load writes the version it really built back into the static, so later lookups by
    // version find the same layers.
    EXPECT_EQ(GameManager::SceneVersion, 1);
    ASSERT_FALSE(Builder()->hoItemList.empty());
    const std::vector<Layer>* v1 =
        GameManager::ContentManager->GetAllLayersByScene("greenhouse", 1);
    // Each item must stand exactly where version 1 places its screen picture.
    for (HoItem* item : Builder()->hoItemList) {
        const SlotImage* screen = GameManager::ContentManager->GetImage(
            "greenhouse", item->Id(), 1, SlotImage::ImageType::Screen);
        ASSERT_NE(screen, nullptr) << item->Id();
        EXPECT_EQ(item->ItemPosition(), (engine::Vec3{screen->x, screen->y, 0})) << item->Id();
        EXPECT_TRUE(item->itemRenderer->sprite()) << item->Id();
    }
    EXPECT_NE(v1, nullptr);
}

TEST_F(HOSceneBuilderTest, AStaleSectorIsRepairedFromTheLocation) {
    ASSERT_TRUE(FetchLocation(*game, "lucys_trunk"));
    SetLaunchState("lucys_trunk");
    // Set after the launch state, so the load meets a sector that does not belong to the location.
    // It has to replace the sector and still build the items.
    GameManager::SectorId = "sector_3";
    ASSERT_TRUE(LoadPicture(*game));
    EXPECT_EQ(GameManager::SectorId, "sector_46");
    EXPECT_FALSE(Builder()->hoItemList.empty());
}

TEST_F(HOSceneBuilderTest, TheAmbientEffectMatchesTheWholeIdCaseSensitively) {
    EXPECT_EQ(AmbientEffects::Table().size(), 51u);
    std::set<std::string_view> ids;
    for (const auto& e : AmbientEffects::Table()) {
        // Inserting into the set fails on a repeated id, which would leave two effects for one
        // location.
        EXPECT_TRUE(ids.insert(e.locationId).second) << e.locationId;
    }
    // The near misses differ by a capital, a longer id and a shorter one. The exact id comes last,
    // so an effect left from its load could not be found by the others.
    for (const char* id : {"Greenhouse", "greenhouse_2", "green", "greenhouse"}) {
        GameManager::LocationId = id;
        ASSERT_TRUE(LoadPicture(*game)) << id;
        const bool effect = engine::GameObject::Find("greenhouseParticleSystem") != nullptr;
        EXPECT_EQ(effect, std::string(id) == "greenhouse") << id;
    }
}

TEST_F(HOSceneBuilderTest, AFlashlightPictureGivesEverySpriteItsOwnLightMaterial) {
    ASSERT_TRUE(LaunchPicture(*game, "clock_tower"));
    HOSceneBuilder* builder = Builder();
    std::set<const Material*> seen;
    // The scenery list holds the copies as well, so they are checked for a material of their own
    // along with the originals and the items.
    std::vector<engine::GameObject*> lit(builder->decoList.begin(), builder->decoList.end());
    for (HoItem* item : builder->hoItemList) {
        lit.push_back(item->gameObject());
    }
    // Guards the loop below: with few or no sprites it would pass without comparing anything.
    ASSERT_GE(lit.size(), 4u);
    for (engine::GameObject* go : lit) {
        const Material* m = SpriteMaterial::Of(go);
        ASSERT_NE(m, nullptr) << go->name();
        EXPECT_EQ(m->shader, Material::LightShader) << go->name();
        // The set holds addresses, so a failed insert means that two sprites point to the same
        // material and a change to one would show on both.
        EXPECT_TRUE(seen.insert(m).second) << go->name() << " shares its material";
    }
}

}  // namespace
}  // namespace game
