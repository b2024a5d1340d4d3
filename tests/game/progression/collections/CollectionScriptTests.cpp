/*
 * Plays scripted sessions through PlayScript and then judges them by what they leave behind:
 * screenshots, the save read back as JSON, and the posts to the achievement service. Both tests
 * clear the static state at start and end, and keep their files in a temporary folder. The exit
 * code is asserted first, because the pictures and the save mean little after a failed run. The
 * seed passed to a script fixes its random choices, so exact values can be expected.
 */
#include "game/save/DumpSave.h"
#include "tests/game/progression/achievements/AchievementsWorld.h"
#include "tests/game/progression/collections/CollectionsWorld.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

// The collections as the binary plays them: a fresh game buys a collection's
// missing items and collects it; a seeded play of the first location wins an item.
namespace game {
namespace {

// Exceptions are turned off in the parser, so text that isn't JSON comes back as a discarded value
// and shows up as failed checks in the caller. A non-zero result from DumpSave is recorded with
// its error text but doesn't stop the test.
nlohmann::json Dump(const std::filesystem::path& dataDir) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(DumpSave(dataDir.string(), out, err), 0) << err.str();
    return nlohmann::json::parse(out.str(), nullptr, false);
}

// Rows are matched by the number of the enum value. A resource without a row reads as 0, so a
// missing row and an empty balance look the same here. The dump must already hold resourceData, as
// the const operator[] doesn't create a missing key.
int32_t Resource(const nlohmann::json& dumped, Config::Resources r) {
    for (const auto& row : dumped["resourceData"]) {
        if (row["type"] == static_cast<int>(r)) {
            return row["value"].get<int32_t>();
        }
    }
    return 0;
}

TEST(CollectionScriptTest, AFreshGameBuysTheClocksItemsWithCrystalsAndCollectsThem) {
    startup_test::ResetStatics();
    testsupport::TempDir dir;
    const testsupport::ScriptRun run = testsupport::PlayScript(
        dir.path(), "collections.txt",
        {"collections_window.png", "collections_complete.png", "collections_collected.png"},
        {"--seed", "7"});
    ASSERT_EQ(run.exitCode, 0);
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    const nlohmann::json dumped = Dump(run.dataDir);
    const nlohmann::json& record = dumped["collectionData"];
    // The size is asserted before element 0 is read. Exactly one record also shows that buying and
    // claiming touched no second collection.
    ASSERT_EQ(record["collections"].size(), 1u);
    const nlohmann::json& clocks = record["collections"][0];
    EXPECT_EQ(clocks["collectionId"], "collection_clocks");
    EXPECT_EQ(clocks["collectionLevel"], 2);
    ASSERT_EQ(clocks["collectionItem"].size(), 5u);
    // The claim used up the units that were bought, so the five item records stay in the save with
    // a value of 0.
    for (const auto& item : clocks["collectionItem"]) {
        EXPECT_EQ(item["value"], 0) << item["id"];
    }
    // Five items at 5 crystals, then the reward: 300 coins and 10 crystals.
    EXPECT_EQ(Resource(dumped, Config::Resources::SPECIAL_CURRENCY),
              Config::START_SPECIAL_CURRENCY - 25 + 10);
    EXPECT_EQ(Resource(dumped, Config::Resources::MAIN_CURRENCY),
              Config::START_MAIN_CURRENCY + 300);
    // The promotion the first map start set, on the other collection all along.
    EXPECT_EQ(record["promotion"]["index"], 0);
    EXPECT_EQ(record["promotion"]["collectionId"], "collection_sea");
    EXPECT_GT(record["promotion"]["endTime"].get<int64_t>(), 0);

    // The desktop achievement service heard the first sector at the start, the
    // skipped tutorial and the claim, each change once.
    using namespace achievementstest;
    const std::vector<Posted> lines = PostedLines(run.dataDir);
    EXPECT_EQ(LastPostedStat(lines, "unlocked_sectors"), 1);
    EXPECT_EQ(LastPostedStat(lines, "completed_collections"), 1);
    int claims = 0;
    // The last posted value can't show a repeat, so the posts with progress 1 are counted. Sending
    // the same claim twice would make this 2.
    for (const Posted& p : lines) {
        claims += p.event == "stat" && p.params["id"] == "completed_collections" &&
                          p.params["progress"] == 1
                      ? 1
                      : 0;
    }
    EXPECT_EQ(claims, 1);
    for (const char* id : {"unlock_sector_i", "complete_tutorial", "complete_collection_i"}) {
        EXPECT_TRUE(PostedComplete(lines, id)) << id;
    }
    // One claim must finish the first step of the achievement and leave the second open.
    EXPECT_FALSE(PostedComplete(lines, "complete_collection_ii"));
    startup_test::ResetStatics();
}

TEST(CollectionScriptTest, ASeededPlayWinsAnItemThatTheSummaryShowsAndTheSaveKeeps) {
    startup_test::ResetStatics();
    testsupport::TempDir dir;
    const testsupport::ScriptRun run = testsupport::PlayScript(
        dir.path(), "collection_drop.txt", {"collection_drop_summary.png"}, {"--seed", "1"});
    ASSERT_EQ(run.exitCode, 0);
    testsupport::ExpectScreenshot(run.shots.at(0));
    const nlohmann::json record = Dump(run.dataDir)["collectionData"];
    ASSERT_EQ(record["collections"].size(), 1u);
    ASSERT_EQ(record["collections"][0]["collectionItem"].size(), 1u);
    // One unit of one item is the whole gain of this play, and the collection is still at level 1
    // because nothing was claimed.
    EXPECT_EQ(record["collections"][0]["collectionItem"][0]["value"], 1);
    EXPECT_EQ(record["collections"][0]["collectionLevel"], 1);
    startup_test::ResetStatics();
}

}  // namespace
}  // namespace game
