#include "game/save/DumpSave.h"
#include "tests/support/PlayScript.h"
#include "tests/support/StartupHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace game {
namespace {

// The game as its binary runs it: a new player past the skipped tutorial sees
// the dated marble effect's icon, and the save holds the effect with the
// content's dates and its first top-up.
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
    const auto marble = std::find_if(active.begin(), active.end(), [](const nlohmann::json& e) {
        return e["effectId"] == "effect_marble_festival";
    });
    ASSERT_NE(marble, active.end()) << dumped["effectsData"].dump();
    EXPECT_EQ((*marble)["initTimestamp"], 1767225600);
    EXPECT_EQ((*marble)["finishTimestamp"], 1893456000);
    // Paid: the next top-up lies past the start.
    EXPECT_GT((*marble)["rewardTimestamp"].get<int64_t>(), 1767225600);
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
