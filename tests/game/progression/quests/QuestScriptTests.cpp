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

}  // namespace
}  // namespace game
