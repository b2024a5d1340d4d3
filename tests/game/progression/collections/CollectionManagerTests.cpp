/*
 * Boots the game for each test and drives its collection manager through grants, claims, purchases
 * and random draws, then compares what the manager, the player's resources, the saved record and
 * the analytics log report. Most tests push a made-up collection onto the loaded map and then set
 * units by item id, an id being the collection's plus a number, such as c3_1. Manager, map and
 * player are reached through global accessors, so the steps inside a test build on each other,
 * while the fixture gives the next test a new folder and game.
 */
#include "tests/game/progression/collections/CollectionsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The collections as the booted game keeps them: grants, claims, draws and the
// badge count, on test collections added to the loaded map.
namespace game {
namespace {

using namespace collectionstest;
using Change = std::pair<std::string, int32_t>;

class CollectionManagerTest : public ::testing::Test {
protected:
    void SetUp() override { game = BootAt(dir.path()); }
    // The game is destroyed before the statics are reset, so its shutdown still finds the globals
    // it ran with.
    void TearDown() override {
        game.reset();
        startup_test::ResetStatics();
    }

    // Units held of each item in the collection's own order, so results compare by position. An
    // item without a record reads as 0 here; a test that must tell the two apart checks GetItem
    // for null.
    std::vector<int32_t> Held(const Collection& c) const {
        std::vector<int32_t> out;
        for (const CollectionRequirement& item : c.items) {
            out.push_back(Collections().GetItemCollect(item.id));
        }
        return out;
    }

    // Declared before the game so that it is destroyed after it: members go in reverse order, and
    // the save folder has to outlive the game using it.
    testsupport::TempDir dir;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(CollectionManagerTest, AClaimSpendsTheLevelsNeedCarriesTheRestAndPaysTimesTheLevel) {
    // Every item needs 3 units at level 1; the last two arguments are the base pay, 100 coins and
    // 4 gems.
    const Collection c = MakeCollection("c3", 10, {3, 3, 3, 3, 3}, 5, 100, 4);
    Map().collections.push_back(c);
    // The first and last items are 2 and 1 over the need of 3, which is the surplus the claim has
    // to carry over; the others meet it exactly.
    const int32_t held[] = {5, 3, 3, 3, 4};
    for (size_t i = 0; i < c.items.size(); ++i) {
        Collections().SetItemValue("c3", c.items[i].id, held[i]);
    }
    EXPECT_TRUE(Collections().IsCollectionCompleted("c3"));
    EXPECT_EQ(Collections().GetCollectedCount(), 1);

    // Listening starts after the grants above, so both lists hold the claim's events alone.
    std::vector<Change> changes;
    std::vector<std::string> received;
    auto a = Collections().OnItemChange.Subscribe(
        [&](const std::string& id, int32_t units) { changes.emplace_back(id, units); });
    auto b = Collections().OnCollectionReceived.Subscribe(
        [&](const std::string& id) { received.push_back(id); });
    // Balances are taken before the claim because the asserts check the gain, whatever the player
    // started with.
    const int32_t coins = Player().GetResource(R::MAIN_CURRENCY);
    const int32_t gems = Player().GetResource(R::SPECIAL_CURRENCY);
    Collections().ObtainReward("c3", false);

    // Each item pays 3: 5 - 3 = 2, 3 - 3 = 0 and 4 - 3 = 1.
    EXPECT_EQ(Held(c), (std::vector<int32_t>{2, 0, 0, 0, 1}));
    // The signal carries the units left, not the units spent, and comes in item order, also for
    // items that drop to 0.
    EXPECT_EQ(changes, (std::vector<Change>{
                           {"c3_1", 2}, {"c3_2", 0}, {"c3_3", 0}, {"c3_4", 0}, {"c3_5", 1}}));
    EXPECT_EQ(received, (std::vector<std::string>{"c3"}));
    EXPECT_EQ(Collections().GetLevel("c3"), 2);
    EXPECT_EQ(Player().GetResource(R::MAIN_CURRENCY), coins + 100);
    EXPECT_EQ(Player().GetResource(R::SPECIAL_CURRENCY), gems + 4);
    EXPECT_FALSE(Collections().IsCollectionCompleted("c3"));
    // The need grows with the level: 3 * 2 = 6. With 2 of 6 held, the collection is no longer
    // complete and leaves the badge count.
    EXPECT_EQ(Collections().GetMaxValueItem("c3", "c3_1"), 6);
    EXPECT_EQ(Collections().GetCollectedCount(), 0);

    // The claim is in the save at once.
    const CollectionData saved = SavedCollections(dir.path());
    auto element = std::find_if(saved.collections.begin(), saved.collections.end(),
                                [](const CollectionElement& e) { return e.collectionId == "c3"; });
    // An assert, not an expectation, because the lines below dereference the iterator; the size
    // check further down guards the indexing in the same way.
    ASSERT_NE(element, saved.collections.end());
    EXPECT_EQ(element->mapId, "orvo");
    EXPECT_EQ(element->collectionLevel, 2);
    ASSERT_EQ(element->collectionItem.size(), 5u);
    EXPECT_EQ(element->collectionItem[0].value, 2);
    EXPECT_EQ(element->collectionItem[4].value, 1);

    // Level 2 needs 6 of each and pays twice the content's values.
    Complete(c);
    EXPECT_EQ(Held(c), (std::vector<int32_t>{6, 6, 6, 6, 6}));
    Collections().ObtainReward("c3", false);
    EXPECT_EQ(Collections().GetLevel("c3"), 3);
    // Pay is the base times the level being claimed, so the second claim adds 100 * 2 coins and 4
    // * 2 gems to the first one's.
    EXPECT_EQ(Player().GetResource(R::MAIN_CURRENCY), coins + 100 + 200);
    EXPECT_EQ(Player().GetResource(R::SPECIAL_CURRENCY), gems + 4 + 8);
    EXPECT_EQ(shoptest::CountLogged(dir.path(), "engine_analytics", "collect_collection"), 2);
    EXPECT_EQ(shoptest::CountLogged(dir.path(), "engine_analytics", "collection_promotion"), 0);
}

TEST_F(CollectionManagerTest, ADiscountedClaimStopsAtZeroAndReportsThePromotionAfterTheClaim) {
    const Collection c = MakeCollection("c6", 10, {6, 6, 6, 6, 6});
    Map().collections.push_back(c);
    // Against a need of 6, one item is short and one is over, and three get no record. The claim
    // with `true` goes through all the same: 1 - 6 stops at 0, 9 - 6 leaves 3, and the level
    // rises.
    Collections().SetItemValue("c6", "c6_1", 1);
    Collections().SetItemValue("c6", "c6_2", 9);
    Collections().ObtainReward("c6", true);
    // Only held items are spent; items never held stay unheld.
    EXPECT_EQ(Held(c), (std::vector<int32_t>{0, 3, 0, 0, 0}));
    EXPECT_EQ(Collections().GetItem("c6_3"), nullptr);
    EXPECT_EQ(Collections().GetLevel("c6"), 2);

    std::vector<std::pair<std::string, std::string>> order;
    // Other events in the log are skipped, but the log's order is kept, since the order is what is
    // being checked.
    for (const shoptest::Logged& l : shoptest::AnalyticsLog(dir.path())) {
        if (l.event == "collect_collection" || l.event == "collection_promotion") {
            order.emplace_back(l.service, l.event);
        }
    }
    // The engine's two reports first, then the same two to both outside services.
    using Report = std::pair<std::string, std::string>;
    EXPECT_EQ(order, (std::vector<Report>{{"engine_analytics", "collect_collection"},
                                          {"engine_analytics", "collection_promotion"},
                                          {"app_analytics", "collect_collection"},
                                          {"game_analytics", "collect_collection"},
                                          {"app_analytics", "collection_promotion"},
                                          {"game_analytics", "collection_promotion"}}));
}

TEST_F(CollectionManagerTest, GrantsCreateItemsAndLevelsOnceAndAddAfterwards) {
    Map().collections.push_back(MakeCollection("g", 10, {2, 2, 2, 2, 2}));
    EXPECT_EQ(Collections().GetItem("g_1"), nullptr);
    EXPECT_EQ(Collections().GetCollectionLevels().count("g"), 0u);
    // The level reads as 1 although no entry exists yet; the first grant is what creates the
    // entry.
    EXPECT_EQ(Collections().GetLevel("g"), 1);

    std::vector<Change> changes;
    auto s = Collections().OnItemChange.Subscribe(
        [&](const std::string& id, int32_t units) { changes.emplace_back(id, units); });
    // SetItemValue adds to what is held: 2, then 2 + 3 = 5. The listener gets these totals, not
    // the amounts added.
    Collections().SetItemValue("g", "g_1", 2);
    Collections().SetItemValue("g", "g_1", 3);
    EXPECT_EQ(Collections().GetItemCollect("g_1"), 5);
    EXPECT_EQ(Collections().GetCollectionLevels().at("g"), 1);
    EXPECT_EQ(changes, (std::vector<Change>{{"g_1", 2}, {"g_1", 5}}));

    // A bought item holds exactly its need at the level, whatever it held.
    Collections().BuyItem("g", Map().collections.back().items[0]);
    Collections().BuyItem("g", Map().collections.back().items[1]);
    // Buying sets where granting adds: g_1 drops from 5 to its need of 2, and g_2 goes from no
    // record straight to 2.
    EXPECT_EQ(Collections().GetItemCollect("g_1"), 2);
    EXPECT_EQ(Collections().GetItemCollect("g_2"), 2);
    EXPECT_EQ(changes.back(), (Change{"g_2", 2}));
}

TEST_F(CollectionManagerTest, LookupsOfUnknownIdsGiveNothingAndTheBadgeNeedsFiveReadyItems) {
    EXPECT_EQ(Collections().GetCollectionNameByElementId("orvo", "no_such_item"), "");
    EXPECT_EQ(Collections().GetCollectionNameByElementId("no_map", "pocket_watch"), "");
    EXPECT_EQ(Collections().GetCollectionNameByElementId("orvo", "pearl"), "collection_sea");
    EXPECT_FALSE(Collections().GetReward("no_such_collection").has_value());
    ASSERT_TRUE(Collections().GetReward("collection_clocks").has_value());
    // The NONE rows are left out.
    EXPECT_EQ(Collections().GetReward("collection_clocks")->size(), 2u);
    EXPECT_EQ(Collections().GetMaxValueItem("no_such_collection", "pearl"), 0);

    // `values` are the needs and `held` the units granted per item, where -1 means no grant at
    // all, so the item has no record.
    struct Case {
        const char* name;
        std::vector<int32_t> values;
        std::vector<int32_t> held;
        bool counted;
    };
    const std::vector<Case> cases = {
        {"five_ready", {2, 2, 2, 2, 2}, {2, 3, 2, 2, 2}, true},
        {"four_ready", {2, 2, 2, 2, 2}, {2, 2, 2, 2, 1}, false},
        {"one_never_held", {2, 2, 2, 2, 2}, {2, 2, 2, 2, -1}, false},
        {"only_four_items", {1, 1, 1, 1}, {1, 1, 1, 1}, false},
    };
    // A running total, because collections of earlier cases stay on the map. It is 1 after the
    // first case and must stay 1; a later case counted by mistake would make it 2.
    int32_t expected = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const Collection c = MakeCollection(k.name, 10, k.values);
        Map().collections.push_back(c);
        for (size_t i = 0; i < k.held.size(); ++i) {
            if (k.held[i] >= 0) {
                Collections().SetItemValue(c.id, c.items[i].id, k.held[i]);
            }
        }
        expected += k.counted ? 1 : 0;
        EXPECT_EQ(Collections().GetCollectedCount(), expected);
    }
}

TEST_F(CollectionManagerTest, DrawsComeFromTheMapsItemsAndChangeNothing) {
    std::set<std::string> all;
    for (const Collection& c : Map().collections) {
        for (const CollectionRequirement& item : c.items) {
            all.insert(item.id);
        }
    }
    // A snapshot of levels, items and promotion, compared after the draws to show that drawing
    // grants nothing.
    const CollectionData before = Collections().ConvertCollectionToData();
    std::set<std::string> drawn;
    // The set drops repeats, so the draws match `all` once each id has come up at least once and
    // no foreign id has.
    for (int i = 0; i < 60; ++i) {
        std::optional<CollectionRequirement> item = Collections().RandomCollectionItem("orvo");
        ASSERT_TRUE(item.has_value());
        drawn.insert(item->id);
    }
    EXPECT_EQ(drawn, all) << "every item of every collection can be drawn";
    EXPECT_EQ(Collections().ConvertCollectionToData(), before);
    EXPECT_FALSE(Collections().RandomCollectionItem("no_map").has_value());
    std::optional<CollectionRequirement> sea =
        Collections().RandomCollectionItemFromCollection("orvo", "collection_sea");
    ASSERT_TRUE(sea.has_value());
    EXPECT_EQ(sea->collectionId, "collection_sea");

    // Needed items first: with one clocks item missing, it is the one drawn.
    for (const Collection& c : Map().collections) {
        Complete(c);
    }
    // A reference into the map's own list. It stays valid because nothing is added to the
    // collections from here on.
    const CollectionRequirement& watch = Map().collections[0].items[0];
    // The claim moves the clocks to level 2, where the watch needs 2 instead of 1. After
    // refilling, taking one unit away leaves 1 of 2, so an item already held still counts as
    // missing while it is below the current need.
    Collections().ObtainReward("collection_clocks", false);
    Complete(Map().collections[0]);
    Collections().SetItemValue("collection_clocks", watch.id, -1);
    // Repeated so that a draw from the whole map could hardly pass by luck.
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Collections().GetNecessaryCollectionItem("orvo")->id, watch.id);
    }
    // With nothing missing, any item of the map.
    Complete(Map().collections[0]);
    // Emptied so that the ids from the first round of draws cannot satisfy the comparison below.
    drawn.clear();
    for (int i = 0; i < 60; ++i) {
        drawn.insert(Collections().GetNecessaryCollectionItem("orvo")->id);
    }
    EXPECT_EQ(drawn, all);
}

}  // namespace
}  // namespace game
