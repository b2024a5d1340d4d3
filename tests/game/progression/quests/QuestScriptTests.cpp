#include "engine/io/Prefs.h"
#include "game/save/DumpSave.h"
#include "tests/game/progression/quests/QuestsWorld.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

// The quests as the binary plays them: a fresh game reaches the map with the
// first three quests and the day's daily quest, and claiming the first
// collection's 300 coins meets the coin quest.
namespace game {
namespace {

nlohmann::json Dump(const std::filesystem::path& dataDir) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(DumpSave(dataDir.string(), out, err), 0) << err.str();
    return nlohmann::json::parse(out.str(), nullptr, false);
}

int SavedCrystals(const nlohmann::json& dumped) {
    for (const nlohmann::json& r : dumped["resourceData"]) {
        if (r.value("type", -1) == static_cast<int>(Config::Resources::SPECIAL_CURRENCY)) {
            return r.value("value", 0);
        }
    }
    return 0;
}

// A fresh game's 60 crystals less the 15 the five clock items cost in the collections window.
constexpr int kCrystalsAfterCollection = 45;

TEST(QuestScriptTest, AFreshGameHoldsTheFirstQuestsAndTheCollectionsCoinsMeetTheCoinQuest) {
    startup_test::ResetStatics();
    testsupport::TempDir dir;
    const testsupport::ScriptRun run =
        testsupport::PlayScript(dir.path(), "collections.txt", {}, {"--seed", "7"});
    ASSERT_EQ(run.exitCode, 0);
    const nlohmann::json dumped = Dump(run.dataDir);
    EXPECT_TRUE(dumped["questData"].is_null());
    const nlohmann::json& active = dumped["newQuestData"]["Active"];
    ASSERT_EQ(active.size(), 3u) << active.dump();
    const char* ids[] = {"get_coins", "upgrade_town_hall", "unlock_port"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(active[i]["MapId"], "orvo");
        EXPECT_EQ(active[i]["QuestId"], ids[i]);
    }
    // The claim paid 300 coins; the quest wanted 200.
    EXPECT_EQ(active[0]["Progress"], 200);
    EXPECT_EQ(active[1]["Progress"], 0);
    EXPECT_TRUE(dumped["newQuestData"]["Completed"].empty());

    const DailyQuestData day = queststest::SavedDaily(run.dataDir);
    EXPECT_EQ(day.QuestId, "daily_town");
    EXPECT_EQ(day.Progresses, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(day.Counter, 0);
    // Today's local date, in the game's one written form.
    engine::CivilTime written;
    ASSERT_TRUE(Helper::TryParseDateTime(day.Date, engine::SystemWallClock(), written)) << day.Date;
    const engine::CivilTime today = engine::SystemWallClock().LocalNow();
    EXPECT_EQ(std::make_tuple(written.year, written.month, written.day),
              std::make_tuple(today.year, today.month, today.day));
    startup_test::ResetStatics();
}

// The quest window on the binary: the coin quest met by the first collection's
// claim is collected from its slot, and the save holds the finished record,
// the three active quests and the reward.
TEST(QuestScriptTest, TheCoinQuestCollectedFromTheQuestWindowIsSavedWithItsReward) {
    startup_test::ResetStatics();
    testsupport::TempDir dir;
    const testsupport::ScriptRun run =
        testsupport::PlayScript(dir.path(), "quests.txt", {}, {"--seed", "7"});
    ASSERT_EQ(run.exitCode, 0);
    for (const auto& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    const nlohmann::json dumped = Dump(run.dataDir);
    const nlohmann::json& record = dumped["newQuestData"];
    ASSERT_EQ(record["Completed"].size(), 1u) << record.dump();
    EXPECT_EQ(record["Completed"][0]["QuestId"], "get_coins");
    const nlohmann::json& active = record["Active"];
    ASSERT_EQ(active.size(), 3u) << active.dump();
    const char* ids[] = {"upgrade_town_hall", "unlock_port", "collect_wood"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(active[i]["QuestId"], ids[i]);
    }
    // The quest's five crystals on top of what the collection left.
    EXPECT_EQ(SavedCrystals(dumped), kCrystalsAfterCollection + 5);
    startup_test::ResetStatics();
}

}  // namespace
}  // namespace game
