/*
 * Checks how StoryDatabase treats repeated, new and empty ids as entries are added.
 */
#include "game/story/StoryDatabase.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(StoryDatabaseTest, AddReplacesTheTextOfAKnownIdInPlaceAndAppendsANewOne) {
    StoryDatabase db;
    EXPECT_TRUE(db.Story().empty());
    db.Add("tom", "lights the lamps");
    db.Add("lucy", "keeps a trunk");
    db.Add("tom", "climbs the tower");
    db.Add("", "no id is an id too");
    // Four adds leave three entries: the second "tom" overwrites index 0 and the empty id lands at
    // index 2.
    ASSERT_EQ(db.Story().size(), 3u);
    EXPECT_EQ(db.Story()[0].Id, "tom");
    EXPECT_EQ(db.Story()[0].Data, "climbs the tower");
    EXPECT_EQ(db.Story()[1].Id, "lucy");
    EXPECT_EQ(db.Story()[1].Data, "keeps a trunk");
    EXPECT_EQ(db.Story()[2].Data, "no id is an id too");
}

}  // namespace
}  // namespace game
