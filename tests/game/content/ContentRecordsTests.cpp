/*
 * Pins down the default values of the content records, the queries that filter their rows, and the
 * JSON reader and writer that carry them. Records start with fixed-size lists of unset rows, and
 * the queries return just the rows that were filled in. Reading lays the JSON over a record that
 * already has its defaults, so absent keys leave fields untouched; writing puts out keys in a
 * fixed order. The remaining tests cover the editing helpers of Materials and MapDatabase.
 */
#include "game/content/ContentJson.h"
#include "game/content/MapDatabase.h"
#include "game/content/records/BundleVersionRecords.h"
#include "game/content/records/LayoutRecords.h"
#include "game/content/records/MiniGameLocationQueries.h"
#include "game/content/records/ResourceRecords.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace game {
namespace {

TEST(HOLocationTest, NewRecordHasFiveRowsAndUnsetScoring) {
    HOLocation ho;
    EXPECT_EQ(ho.unlockRequirements.size(), 5u);
    EXPECT_EQ(ho.rewards.size(), 5u);
    EXPECT_EQ(ho.requiredResources.size(), 5u);
    // Five entries of -1, the mark for a score that has not been set. The repeats on the next line
    // are five entries of 5, a real default.
    EXPECT_EQ(ho.stars, std::vector<int32_t>(5, -1));
    EXPECT_EQ(ho.wheelOfFortuneRepeats, std::vector<int32_t>(5, 5));
    EXPECT_EQ(ho.sceneTime, -1);
    EXPECT_EQ(ho.precisionScore, -1);
    // The five default rows exist but are all unset, so each query filters them down to nothing.
    EXPECT_TRUE(ho.GetSceneReward().empty());
    EXPECT_TRUE(ho.GetSceneRequiredResource().empty());
    EXPECT_TRUE(ho.GetUnlockRequirements().empty());
    EXPECT_EQ(ho.GetVersionCount(), 0);
}

TEST(MiniGameLocationTest, QueriesKeepTheRowsThatAreSetInRowOrder) {
    using R = Config::Resources;
    MiniGameLocation m;
    EXPECT_TRUE(GetDialogs(m).empty());
    EXPECT_TRUE(GetSceneReward(m).empty());
    m.dialogs = {"", "intro", "", "outro", ""};
    m.unlockRequirements[0] = {R::SPECIAL_ITEM, 1, "lantern", ""};
    m.unlockRequirements[2] = {R::SPECIAL_ITEM, 1, "", ""};   // no object named
    m.unlockRequirements[3] = {R::PRESTIGE, 10, "rope", ""};  // not a special-item row
    m.unlockRequirements[4] = {R::SPECIAL_ITEM, 1, "key", ""};
    m.requiredResources[1] = {R::ENERGY, 8};
    // The values are resource, value, main and minValue, in the order the writer also uses.
    m.rewards[2] = {R::ENERGY, 10, true, 5};
    m.rewards[4] = {R::MAIN_CURRENCY, 80, false, -1};
    EXPECT_EQ(GetDialogs(m), (std::vector<std::string>{"intro", "outro"}));
    EXPECT_EQ(GetSpecialObjectFromUnlockRequirements(m),
              (std::vector<std::string>{"lantern", "key"}));
    ASSERT_EQ(GetSceneRequiredResource(m).size(), 1u);
    EXPECT_EQ(GetSceneRequiredResource(m)[0].value, 8);
    auto rewards = GetSceneReward(m);
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0].resource, R::ENERGY);
    EXPECT_EQ(rewards[1].resource, R::MAIN_CURRENCY);
}

TEST(HOLocationTest, VersionCountCountsFilledEntriesNotPositions) {
    HOLocation ho;
    // Entries 0 and 2 are filled, so the count is 2. It cannot be used as an upper bound for an
    // index, since "v2" sits at position 2.
    ho.versions = {"v0", "", "v2", "", ""};
    EXPECT_EQ(ho.GetVersionCount(), 2);
}

TEST(HOLocationTest, UnlockRequirementsKeepRowsWithAnIdEvenWhenNone) {
    HOLocation ho;
    // Rows 1 and 4 never get a resource and are kept for their object or cutscene id alone; row 3
    // is kept for its resource. Rows 0 and 2 have neither and drop out.
    ho.unlockRequirements[1].specialObjectId = "Crest";
    ho.unlockRequirements[3].resource = Config::Resources::PRESTIGE;
    ho.unlockRequirements[4].cutsceneId = "railway_tower_2";
    auto rows = ho.GetUnlockRequirements();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].specialObjectId, "Crest");
    EXPECT_EQ(rows[1].resource, Config::Resources::PRESTIGE);
    EXPECT_EQ(rows[2].cutsceneId, "railway_tower_2");
}

TEST(RecordJsonTest, MissingKeysKeepDefaultsAndWrongTypesAreIgnored) {
    Location loc;
    // A string where a number is expected leaves prestigeLevel at its default of 1, and the
    // unknown key is skipped; neither makes the read fail. The nested hoLocation is merged the
    // same way: itemScore changes and timeScore stays at -1.
    ASSERT_TRUE(ReadRecord(R"({"id":"x","prestigeLevel":"three","hoLocation":{"itemScore":50},
                              "bogus":1})",
                           loc));
    EXPECT_EQ(loc.id, "x");
    EXPECT_TRUE(loc.isHO);
    EXPECT_EQ(loc.prestigeLevel, 1);
    EXPECT_EQ(loc.hoLocation.itemScore, 50);
    EXPECT_EQ(loc.hoLocation.timeScore, -1);
    EXPECT_EQ(loc.hoLocation.rewards.size(), 5u);
    EXPECT_EQ(loc.cutsceneLocation.tips.size(), 10u);
    EXPECT_EQ(loc.miniGameLocation.thresholds, 4);
}

TEST(RecordJsonTest, ListsReplaceDefaultRowsAndElementsStartFromDefaults) {
    HOLocation ho;
    // Unlike nested objects, a list in the JSON replaces the default one: five reward rows become
    // one. That new row still begins with defaults, so its missing value reads as -1.
    ASSERT_TRUE(ReadRecord(R"({"rewards":[{"resource":2}],"lastItem":[false,true]})", ho));
    ASSERT_EQ(ho.rewards.size(), 1u);
    EXPECT_EQ(ho.rewards[0].resource, Config::Resources::MAIN_CURRENCY);
    EXPECT_EQ(ho.rewards[0].value, -1);
    EXPECT_EQ(ho.lastItem, (std::vector<bool>{false, true}));
}

TEST(RecordJsonTest, BadTextIsAnErrorAndByteOrderMarkIsAccepted) {
    std::string error;
    ContentData data;
    EXPECT_FALSE(ReadRecord("{\"version\": ", data, &error));
    EXPECT_FALSE(error.empty());
    // This is valid JSON, but a record needs an object at the top level.
    EXPECT_FALSE(ReadRecord("[1,2]", data, &error));
    // The three leading bytes are the UTF-8 byte order mark. A hex escape runs on as long as hex
    // digits follow, and the brace ends the last one.
    EXPECT_TRUE(ReadRecord("\xEF\xBB\xBF{\"version\": 7}", data));
    EXPECT_EQ(data.version, 7u);
}

TEST(RecordJsonTest, WriterKeepsFieldOrderAndEnumsAsNumbers) {
    SceneReward r;
    r.resource = Config::Resources::WOOD;
    r.value = 3;
    EXPECT_EQ(WriteRecord(r), R"({"resource":7,"value":3,"main":false,"minValue":-1})");

    MapDatabase db;
    db.id = "orvo";
    // ordered_json keeps the keys as they appear in the text. The plain json type sorts them by
    // name and would hide a wrong order.
    auto keys = nlohmann::ordered_json::parse(WriteRecord(db));
    std::vector<std::string> order;
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        order.push_back(it.key());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"id", "additionalFeature", "sectors", "collections",
                                               "dialogs", "quests", "lootBoxs", "wheelsOfFortune",
                                               "effects", "shop", "flyingObjects", "gameEvents",
                                               "dailyRewards", "mapDecorations"}));
    // An optional part that is not set is written as null; its key is not left out.
    EXPECT_TRUE(keys["shop"].is_null());
}

TEST(RecordJsonTest, DatabaseSurvivesWriteAndRead) {
    MapDatabase db;
    db.id = "orvo";
    db.sectors.emplace_back();
    db.sectors[0].locations.emplace_back();
    db.sectors[0].locations[0].hoLocation.stars = {100, 200, 300, 400, 500};
    db.sectors[0].locations[0].postprocessType = Location::PostprocessType::Sepia;
    // This call creates the optional flyingObjects, which the next line relies on when it
    // dereferences it.
    db.AddFlyingObject();
    db.flyingObjects->objects[0].discountValue = 0.5f;
    db.shop.emplace();
    db.shop->items.emplace_back();
    // Larger than 2147483647, so the value would not survive a trip through a signed 32-bit field.
    db.shop->items[0].endTimestamp = 4102444800LL;
    db.additionalFeature.gameParameters.collectionProbability = 0.25f;

    MapDatabase back;
    // Read from text indented by 2, then compared as compact text on both sides, so whitespace has
    // no influence on the result.
    ASSERT_TRUE(ReadRecord(WriteRecord(db, 2), back));
    EXPECT_EQ(WriteRecord(back), WriteRecord(db));
    EXPECT_EQ(back.sectors[0].locations[0].postprocessType, Location::PostprocessType::Sepia);
    ASSERT_TRUE(back.shop.has_value());
    EXPECT_EQ(back.shop->items[0].endTimestamp, 4102444800LL);
}

TEST(RecordJsonTest, LayoutTextReadsIntoLayers) {
    Layers layout;
    ASSERT_TRUE(ReadRecord(
        R"({"layers":[{"type":1,"name":"key","images":[{"type":1,"name":"key_s","x":-10.5,"y":4},
                                                       {"type":2,"name":"key_h"}]},
                      {"name":"bg"}]})",
        layout));
    ASSERT_EQ(layout.layers.size(), 2u);
    EXPECT_EQ(layout.layers[0].images[0].x, -10.5f);
    // The second image gives neither x nor y, and both stay at 0. The "bg" layer likewise falls
    // back to type 0 and no images.
    EXPECT_EQ(layout.layers[0].images[1].y, 0.0f);
    EXPECT_EQ(layout.layers[1].type, 0);
    EXPECT_TRUE(layout.layers[1].images.empty());
}

TEST(MaterialsTest, CreatesOneRowPerResourceExceptNone) {
    Materials m;
    m.CreateResourcesOfAllType();
    ASSERT_EQ(m.resources.size(), 19u);
    EXPECT_EQ(m.resources.front().type, Config::Resources::STARS);
    EXPECT_EQ(m.resources.back().type, Config::Resources::ENERGY_REWARD_VIDEO);
}

TEST(MapDatabaseTest, NewAssetFillsDefaultsOnlyWhenIdIsEmpty) {
    MapDatabase db;
    db.OnEnable();
    EXPECT_EQ(db.id, "New Map");
    EXPECT_FALSE(db.shop.has_value());
    EXPECT_EQ(db.additionalFeature.facebookRewards.size(), 6u);
    EXPECT_EQ(db.additionalFeature.startModes.size(), 22u);

    db.AddSector();
    db.sectors[0].locations.emplace_back();
    // The id is now "New Map", so this second call does not fill in defaults again and the added
    // sector is kept.
    db.OnEnable();
    EXPECT_EQ(db.SectorsCount(), 1);
    EXPECT_EQ(db.GetLocationId(0, 0), "New Location");
    // Indexes out of range are tolerated: the id comes back empty, GetSector gives null, and
    // RemoveSectorAt leaves the list as it was.
    EXPECT_EQ(db.GetLocationId(0, 1), "");
    EXPECT_EQ(db.GetSector(5), nullptr);
    db.RemoveSectorAt(7);
    EXPECT_EQ(db.SectorsCount(), 1);
}

}  // namespace
}  // namespace game
