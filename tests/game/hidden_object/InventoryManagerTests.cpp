/*
 * Exercises the inventory on its own, with literal ids and no game start-up. Items go in through
 * AddToInventory or SetData and are read back as the entries ConvertToData returns or through
 * IsItemInInventory, whose last argument widens the question from one location to the whole map.
 */
#include "game/hidden_object/IObserver.h"
#include "game/hidden_object/InventoryManager.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct Counter : IObserver {
    int calls = 0;
    void RefreshData() override { ++calls; }
};

TEST(Inventory, AddsOncePerLocationAndNotifiesOnce) {
    Counter c;
    InventoryManager inv(&c);
    inv.AddToInventory("orvo", "s1", "l1", "key");
    inv.AddToInventory("orvo", "s1", "l1", "key");
    EXPECT_EQ(c.calls, 1);
    ASSERT_EQ(inv.ConvertToData().size(), 1u);
    EXPECT_EQ(inv.ConvertToData()[0].items, std::vector<std::string>{"key"});
}

TEST(Inventory, SameObjectInTwoLocations) {
    InventoryManager inv;
    inv.AddToInventory("orvo", "s1", "l1", "coin");
    inv.AddToInventory("orvo", "s2", "l2", "coin");
    inv.AddToInventory("orvo", "s2", "l2", "key");
    // Three adds give two entries, because the coin and the key at s2/l2 share one.
    EXPECT_EQ(inv.ConvertToData().size(), 2u);
    EXPECT_TRUE(inv.IsItemInInventory("orvo", "zz", "zz", "key", true));
    EXPECT_FALSE(inv.IsItemInInventory("orvo", "s1", "l1", "key", false));
    EXPECT_TRUE(inv.IsItemInInventory("orvo", "s2", "l2", "key", false));
    EXPECT_FALSE(inv.IsItemInInventory("other", "s2", "l2", "key", true));
    inv.RemoveFromInventory("orvo", "s2", "l2", "key");
    EXPECT_FALSE(inv.IsItemInInventory("orvo", "s2", "l2", "key", true));
}

TEST(Inventory, OtherEditionMapAnswersForTheLiveMapAndKeepsItsId) {
    InventoryManager inv;
    inv.SetData({{"mordor", "s1", "l1", {"key"}, {}}});
    EXPECT_TRUE(inv.IsItemInInventory("orvo", "s1", "l1", "key", false));
    // The entry was loaded under mordor, yet only the question for orvo finds it.
    EXPECT_FALSE(inv.IsItemInInventory("mordor", "s1", "l1", "key", true));
    EXPECT_EQ(inv.ConvertToData()[0].mapId, "mordor");
}

}  // namespace
}  // namespace game
