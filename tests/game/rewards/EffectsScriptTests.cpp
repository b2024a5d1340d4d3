#include "game/content/MonthlyRounds.h"
#include "game/save/DumpSave.h"
#include "tests/support/PlayScript.h"
#include "tests/support/StartupHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <sstream>

namespace game {
namespace {

// The game as its binary runs it: a new player past the skipped tutorial sees
// the marble festival's icon, and the save holds the month's round with its
// dates and its first top-up.
TEST(EffectsScriptTest, ANewPlayerSeesTheDatedEffectRunAndPay) {
    startup_test::ResetStatics();
    testsupport::TempDir dir;
    const testsupport::ScriptRun run =
        testsupport::PlayScript(dir.path(), "effect_icon.txt", {"effect_icon.png"});
    EXPECT_EQ(run.exitCode, 0);
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(DumpSave(run.dataDir.string(), out, err), 0) << err.str();
    const auto dumped = nlohmann::json::parse(out.str());
    const auto& active = dumped["effectsData"]["activeEffects"];
    // The script plays on the real clock: the round is this month's.
    const auto marble = std::find_if(active.begin(), active.end(), [](const nlohmann::json& e) {
        return e["effectId"].get<std::string>().rfind("effect_marble_festival_", 0) == 0;
    });
    ASSERT_NE(marble, active.end()) << dumped["effectsData"].dump();
    const int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    const std::vector<MonthlyRounds::Round> rounds = MonthlyRounds::Of("effect_marble_festival");
    const auto round = std::find_if(rounds.begin(), rounds.end(),
                                    [&](const auto& r) { return r.id == (*marble)["effectId"]; });
    ASSERT_NE(round, rounds.end()) << (*marble)["effectId"];
    EXPECT_EQ((*marble)["initTimestamp"], round->start);
    EXPECT_EQ((*marble)["finishTimestamp"], round->end);
    EXPECT_LE(round->start, now);
    EXPECT_GT(round->end, now - 60) << "this month's round (or the last, at a month's turn)";
    // Paid: the next top-up lies past the start.
    EXPECT_GT((*marble)["rewardTimestamp"].get<int64_t>(), round->start);
    int32_t marbleHeld = -1;
    for (const auto& row : dumped["resourceData"]) {
        if (row["type"] == static_cast<int>(Config::Resources::MARBLE)) {
            marbleHeld = row["value"].get<int32_t>();
        }
    }
    EXPECT_EQ(marbleHeld, 10) << "a new player's lack of marble topped up to the effect's 10";
}

}  // namespace
}  // namespace game
