/*
 * Checks the record of a story location on its own, with no game running: which of its fixed rows
 * count as set, and what the queries return from them. One test reads an untouched record; the
 * other fills rows with gaps between them.
 */
#include "game/content/records/CutsceneLocation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

using R = Config::Resources;

TEST(CutsceneLocationTest, ANewRecordHasNothingSet) {
    const CutsceneLocation fresh;
    // The rows are there at full length from the start, so code may write straight to an index;
    // whether a row is set depends on its content.
    EXPECT_EQ(fresh.unlockRequirements.size(), 5u);
    EXPECT_EQ(fresh.tips.size(), 10u);
    EXPECT_TRUE(fresh.GetUnlockRequirements().empty());
    EXPECT_TRUE(fresh.GetSpecialObjectFromUnlockRequirements().empty());
    EXPECT_TRUE(fresh.GetDialogs().empty());
    EXPECT_TRUE(fresh.GetSceneRequiredResource().empty());
    EXPECT_TRUE(fresh.GetTips().empty());
}

// The queries keep the set rows in content order and leave the empty ones out.
TEST(CutsceneLocationTest, QueriesKeepTheRowsThatAreSetInTheirOrder) {
    CutsceneLocation story;
    // Row 0 counts although its value is 0, and row 1 counts by its cutscene id although its
    // resource is NONE. Row 3 stays untouched, so four of the five rows come back.
    story.unlockRequirements[0] = {R::PRESTIGE, 0, "", ""};
    story.unlockRequirements[1] = {R::NONE, -1, "", "night_watch"};
    story.unlockRequirements[2] = {R::SPECIAL_ITEM, 1, "old_letter", ""};
    // A special item without an object id is still a requirement row, but it adds nothing to the
    // special objects.
    story.unlockRequirements[4] = {R::SPECIAL_ITEM, 1, "", ""};
    story.dialogs = {"", "dialog_a", "", "dialog_b", ""};
    story.tips[3] = "tip_a";
    story.tips[9] = "tip_b";
    // Two costs in the same resource are neither merged nor sorted: 5 and 3 come back as two rows.
    story.requiredResources[1] = {R::ENERGY, 5};
    story.requiredResources[3] = {R::ENERGY, 3};

    const auto rows = story.GetUnlockRequirements();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].cutsceneId, "night_watch");
    EXPECT_EQ(story.GetSpecialObjectFromUnlockRequirements(),
              (std::vector<std::string>{"old_letter"}));
    EXPECT_EQ(story.GetDialogs(), (std::vector<std::string>{"dialog_a", "dialog_b"}));
    EXPECT_EQ(story.GetTips(), (std::vector<std::string>{"tip_a", "tip_b"}));
    const auto costs = story.GetSceneRequiredResource();
    ASSERT_EQ(costs.size(), 2u);
    EXPECT_EQ(costs[0].value, 5);
    EXPECT_EQ(costs[1].value, 3);
}

}  // namespace
}  // namespace game
