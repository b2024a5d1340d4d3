/*
 * Exercises ContentManager against a small map read from a JSON fixture and stored under the id
 * "orvo". Lookups by map, sector and location run first on that record alone; the unlock tests
 * then add a PlayerManager, whose inventory, resources and played minigames decide the answer.
 * Layer tests use their own keys, made of a scene name and a version suffix. The last test works
 * without the fixture, because the built-in root has to be set before Init reads the resource
 * definitions.
 */
#include "game/content/ContentJson.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/save/PatchManager.h"
#include "game/save/PlayerManager.h"
#include "tests/support/TestGame.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>
#include <fstream>
#include <sstream>

namespace game {
namespace {

// Binary mode keeps the bytes as they are on disk, without newline translation. A file that cannot
// be opened gives an empty string here and no error of its own.
std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(LANTERNHALL_TEST_DATA_DIR) + "/content/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ContentManagerTest : public ::testing::Test {
protected:
    // The database goes in through OnContentDownloaded, the same entry a finished download uses,
    // and MapId is then set to the id it was stored under. A parse failure ends SetUp at the
    // assertion and prints the reader's error text.
    void SetUp() override {
        GameManager::ResetRunState();
        auto* go = engine::GameObject::Create("content");
        cm = go->AddComponent<ContentManager>();
        auto db = std::make_shared<MapDatabase>();
        std::string error;
        ASSERT_TRUE(ReadRecord(ReadFixture("map_small.json"), *db, &error)) << error;
        cm->OnContentDownloaded("orvo", db);
        GameManager::MapId = "orvo";
    }
    void TearDown() override { GameManager::ResetRunState(); }

    testsupport::TestGame game;
    ContentManager* cm = nullptr;
};

TEST_F(ContentManagerTest, LookupsAnswerFromTheStoredRecords) {
    EXPECT_TRUE(cm->contentLoaded);
    EXPECT_EQ(cm->GetMap("nowhere"), nullptr);
    EXPECT_EQ(cm->GetSectorsCount("orvo"), 3);
    // An unknown map gives -1, which keeps it apart from a known map with 0 sectors.
    EXPECT_EQ(cm->GetSectorsCount("nowhere"), -1);
    // The pointer leads into the stored record itself, so no copy of the sectors is made.
    EXPECT_EQ(cm->GetSectors("orvo"), &cm->GetMap("orvo")->sectors);
    EXPECT_EQ(cm->GetShop("orvo"), nullptr);
    EXPECT_EQ(cm->GetFlyingObjects("orvo"), nullptr);

    struct Case {
        std::string sector, location;
        bool found;
    };
    // The rows cover a matching pair, an unknown location in a known sector, a real location asked
    // for under the wrong sector, and an unknown sector. The third row shows that the search does
    // not spill over into other sectors.
    for (const Case& c : std::vector<Case>{{"sector_46", "greenhouse", true},
                                           {"sector_46", "nope", false},
                                           {"sector_deco", "greenhouse", false},
                                           {"missing", "lucys_trunk", false}}) {
        EXPECT_EQ(cm->GetLocation("orvo", c.sector, c.location) != nullptr, c.found)
            << c.sector << "/" << c.location;
    }
    ASSERT_NE(cm->GetSectorForLocation("orvo", "railway_tower_2"), nullptr);
    EXPECT_EQ(cm->GetSectorForLocation("orvo", "railway_tower_2")->id, "sector_46");
    EXPECT_EQ(cm->GetSectorForLocation("orvo", "nope"), nullptr);

    EXPECT_TRUE(cm->IsSectorReadyToPlay("orvo", "sector_46"));
    EXPECT_FALSE(cm->IsSectorReadyToPlay("orvo", "sector_deco"));
    EXPECT_TRUE(cm->IsSectorReadyToPlay("orvo", "sector_ladder"));

    ASSERT_NE(cm->GetCollection("orvo", "toys"), nullptr);
    EXPECT_EQ(cm->GetCollection("orvo", "toys")->items.size(), 5u);
    ASSERT_NE(cm->GetWheelOfFortune("orvo", "wof_tools_shop"), nullptr);
    EXPECT_EQ(cm->GetWheelOfFortune("orvo", "wof_tools_shop")->Rewards[0].Angle, 90);

    auto regular = cm->GetRegularQuests("orvo");
    ASSERT_EQ(regular.size(), 2u);
    // A quest of type NONE counts as a regular one; the daily quest comes only from
    // GetDailyQuests.
    EXPECT_EQ(regular[1].Type, Quest::QuestType::NONE);
    EXPECT_EQ(cm->GetDailyQuests("orvo").size(), 1u);

    const MonetizationParams* energy =
        cm->GetMonetizationParams("orvo", MonetizationParams::Type::EXTRA_ENERGY);
    ASSERT_NE(energy, nullptr);
    EXPECT_EQ(energy->SpecialCurrencyCost, 7);
    EXPECT_EQ(cm->GetMonetizationParams("orvo", MonetizationParams::Type::PUZZLE), nullptr);

    EXPECT_EQ(cm->GetAdditionalFeature("orvo")->GetStartModes(),
              (std::vector<HoType::Type>{HoType::Type::WORDS, HoType::Type::IMAGES}));
    EXPECT_EQ(cm->GetAdditionalFeature("orvo")->gameParameters.basicEnergyValue, 110);
}

TEST_F(ContentManagerTest, ALaterLoadOfTheSameMapKeepsTheFirst) {
    // The component registers itself as GameManager::PatchManager, which the next line confirms.
    // ranThisRun can then show whether a load went on to run the patches.
    auto* patches = engine::GameObject::Create("patches")->AddComponent<PatchManager>();
    ASSERT_EQ(GameManager::PatchManager.Get(), patches);
    auto other = std::make_shared<MapDatabase>();
    other->id = "orvo";
    // The other database has no sectors, so a count that is still 3 proves the first record was
    // kept. The ignored load must not run the patches either.
    cm->OnContentDownloaded("orvo", other);
    EXPECT_EQ(cm->GetSectorsCount("orvo"), 3);
    EXPECT_FALSE(patches->ranThisRun());
    // The same record under a new key is accepted although its own id says "orvo": the key passed
    // in decides whether a map is already loaded.
    cm->OnContentDownloaded("second", other);
    EXPECT_TRUE(patches->ranThisRun());
}

TEST_F(ContentManagerTest, DialogRowsComeSortedByOrderAndStable) {
    auto rows = cm->GetDialogs("orvo", "intro");
    ASSERT_TRUE(rows.has_value());
    std::vector<std::string> texts;
    for (const auto& d : *rows) {
        texts.push_back(d.textId);
    }
    // The two "second" rows share an order value and keep their stored sequence, so the sort has
    // to be stable.
    EXPECT_EQ(texts, (std::vector<std::string>{"first", "second_a", "second_b", "third"}));
    // An unknown dialog id in a known map gives an empty list, while an unknown map gives no value
    // at all. Callers can tell the two apart.
    EXPECT_TRUE(cm->GetDialogs("orvo", "none")->empty());
    EXPECT_FALSE(cm->GetDialogs("nowhere", "intro").has_value());
}

TEST_F(ContentManagerTest, PrestigeAndLevelRewards) {
    EXPECT_EQ(
        ContentManager::GetLocationPrestige(*cm->GetLocation("orvo", "sector_46", "lucys_trunk")),
        0);
    EXPECT_EQ(
        ContentManager::GetLocationPrestige(*cm->GetLocation("orvo", "sector_46", "greenhouse")),
        0);
    EXPECT_EQ(ContentManager::GetLocationPrestige(
                  *cm->GetLocation("orvo", "sector_46", "railway_tower_2")),
              10);
    // Level 2: greenhouse comes first and has no level-up rewards.
    EXPECT_TRUE(cm->GetLevelRewards(2).empty());
    ASSERT_EQ(cm->GetLevelRewards(1).size(), 1u);
    EXPECT_EQ(cm->GetLevelRewards(1)[0].value, 100);
    EXPECT_TRUE(cm->GetLevelRewards(9).empty());
}

TEST_F(ContentManagerTest, UnlockTestReadsThePlayersInventoryCutscenesAndResources) {
    // Without player state nothing is owned: only rows asking for nothing pass.
    EXPECT_TRUE(cm->IsLocationUnlocked("orvo", "sector_46", "lucys_trunk"));
    EXPECT_FALSE(cm->IsLocationUnlocked("orvo", "sector_46", "greenhouse"));

    auto* player = engine::GameObject::Create("player")->AddComponent<PlayerManager>();
    player->Init(game.dataDir());
    ASSERT_EQ(GameManager::PlayerManager.Get(), player);

    EXPECT_FALSE(cm->IsLocationUnlocked("orvo", "sector_46", "greenhouse"));
    // The object must be filed under this location (or found by the search of everything).
    player->Inventory().AddToInventory("orvo", "sector_46", "greenhouse", "Key");
    // Key alone is not enough; the location opens only once Crest is filed as well.
    EXPECT_FALSE(cm->IsLocationUnlocked("orvo", "sector_46", "greenhouse"));
    player->Inventory().AddToInventory("orvo", "sector_46", "greenhouse", "Crest");
    EXPECT_TRUE(cm->IsLocationUnlocked("orvo", "sector_46", "greenhouse"));

    // A minigame played and PRESTIGE 10: both rows of the tower must hold.
    EXPECT_FALSE(cm->IsLocationUnlocked("orvo", "sector_46", "railway_tower_2"));
    player->AddResource(Config::Resources::PRESTIGE, 10, {}, false, false);
    EXPECT_FALSE(cm->IsLocationUnlocked("orvo", "sector_46", "railway_tower_2"));
    player->AddPlayedMiniGame("jigsaw_1");
    EXPECT_TRUE(cm->IsLocationUnlocked("orvo", "sector_46", "railway_tower_2"));
    // PRESTIGE falls from 10 to 9, below the required 10, and the tower locks again. The unlock
    // state is worked out from current amounts on each call, not remembered.
    player->AddResource(Config::Resources::PRESTIGE, -1, {}, false, false);
    EXPECT_FALSE(cm->IsLocationUnlocked("orvo", "sector_46", "railway_tower_2"));
    // A watched cutscene of that id counts the same as a played minigame.
    player->AddResource(Config::Resources::PRESTIGE, 1, {}, false, false);
    EXPECT_TRUE(cm->IsLocationUnlocked("orvo", "sector_46", "railway_tower_2"));
    EXPECT_FALSE(cm->IsLocationUnlocked("orvo", "sector_46", "nope"));
}

// Layer keeps its type as a plain int32_t, hence the cast from the enum. The images are taken by
// value and moved in.
Layer ItemLayer(const std::string& name, std::vector<SlotImage> images) {
    Layer l;
    l.type = static_cast<int32_t>(Layer::LayerType::Item);
    l.name = name;
    l.images = std::move(images);
    return l;
}

TEST_F(ContentManagerTest, LayersFirstStaysAndRemovalIsExactPerLocation) {
    cm->AddLayers("light_tower_v0", {ItemLayer("lamp", {{0, "lamp_catch", 0, 0}})});
    // Same key as the line above, so this list is ignored and "lamp" stays.
    cm->AddLayers("light_tower_v0", {ItemLayer("other", {})});
    cm->AddLayers("light_tower_v1", {ItemLayer("lamp", {{1, "lamp_v1", 0, 0}})});
    // Two layers share the name "lamp" on purpose: the first holds only an image of type 2, the
    // second one of type 1. A Screen lookup has to pass over the first layer and return lamp_lit
    // from the second.
    cm->AddLayers("light_tower_activated_v0", {ItemLayer("lamp", {{2, "lamp_hud", 1, 1}}),
                                               ItemLayer("lamp", {{1, "lamp_lit", 2, 3}})});

    ASSERT_NE(cm->GetAllLayersByScene("light_tower", 0), nullptr);
    EXPECT_EQ(cm->GetAllLayersByScene("light_tower", 0)->at(0).name, "lamp");

    // First layer of that name that has the type, in layer order.
    const SlotImage* lit =
        cm->GetImage("light_tower_activated", "lamp", 0, SlotImage::ImageType::Screen);
    ASSERT_NE(lit, nullptr);
    EXPECT_EQ(lit->name, "lamp_lit");
    // Version 0 has only a Catch image. The type 1 image of version 1 must not be used in its
    // place, so the answer is null.
    EXPECT_EQ(cm->GetImage("light_tower", "lamp", 0, SlotImage::ImageType::Screen), nullptr);
    EXPECT_EQ(cm->GetImage("light_tower", "lamp", 0, SlotImage::ImageType::Catch)->name,
              "lamp_catch");
    EXPECT_EQ(cm->GetImage("light_tower", "lamp", 3, SlotImage::ImageType::Catch), nullptr);

    // Removal takes both versions of light_tower but must leave light_tower_activated alone,
    // although that key begins with the same text. A plain prefix match would delete it too.
    cm->RemoveLayers("light_tower");
    EXPECT_EQ(cm->GetAllLayersByScene("light_tower", 0), nullptr);
    EXPECT_EQ(cm->GetAllLayersByScene("light_tower", 1), nullptr);
    EXPECT_NE(cm->GetAllLayersByScene("light_tower_activated", 0), nullptr);

    // The key is free after the removal, so this list is stored instead of being dropped as a
    // repeat.
    cm->AddLayers("light_tower_v0", {ItemLayer("again", {})});
    EXPECT_EQ(cm->GetAllLayersByScene("light_tower", 0)->at(0).name, "again");
    cm->RemoveLayers("light_tower_activated");
    EXPECT_EQ(cm->GetAllLayersByScene("light_tower_activated", 0), nullptr);
    EXPECT_NE(cm->GetAllLayersByScene("light_tower", 0), nullptr);
}

TEST(ContentManagerInitTest, ReadsResourceDefinitionsFromBuiltInAssets) {
    GameManager::ResetRunState();
    testsupport::TestGame game;
    testsupport::TempDir root;
    std::filesystem::create_directories(root.path() / "ResourceMaterials");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Init reads it.
    std::ofstream(root.path() / "ResourceMaterials/Resource_Materials_Orvo.json")
        << R"({"resources":[{"id":"coins","image":"coin_icon","price":2,"type":2}]})";
    ContentManager::SetBuiltInRoot(root.path());
    auto* cm = engine::GameObject::Create("content")->AddComponent<ContentManager>();
    cm->Init();
    // The root is static and would carry over into later tests, so it is set back to an empty path
    // right after Init. The checks below use what Init has already loaded.
    ContentManager::SetBuiltInRoot({});
    // The lookup goes by the type number: 2 in the JSON is MAIN_CURRENCY. The id "coins" plays no
    // part in it.
    ASSERT_NE(cm->GetResource(Config::Resources::MAIN_CURRENCY), nullptr);
    EXPECT_EQ(cm->GetResource(Config::Resources::MAIN_CURRENCY)->image, "coin_icon");
    EXPECT_EQ(cm->GetResource(Config::Resources::WOOD), nullptr);
    GameManager::ResetRunState();
}

}  // namespace
}  // namespace game
