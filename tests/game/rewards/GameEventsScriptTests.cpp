#include "game/save/DumpSave.h"
#include "tests/support/PlayScript.h"
#include "tests/support/StartupHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace game {
namespace {

// The game as its binary runs it: a new player past the skipped tutorial is
// shown the summer event, types its promo code, and the save holds the
// introduced event and the code's running effect.
TEST(GameEventsScriptTest, ANewPlayerIsShownTheEventAndStartsItsEffectByCode) {
    startup_test::ResetStatics();
    testsupport::TempDir dir;
    const testsupport::ScriptRun run =
        testsupport::PlayScript(dir.path(), "event_window.txt", {"event_window.png"});
    EXPECT_EQ(run.exitCode, 0);
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(DumpSave(run.dataDir.string(), out, err), 0) << err.str();
    const auto dumped = nlohmann::json::parse(out.str());
    EXPECT_EQ(dumped["gameEventsData"]["initedGameEventsIds"],
              nlohmann::json::array({"summer_game_event"}));
    const auto& active = dumped["effectsData"]["activeEffects"];
    const bool running = std::any_of(active.begin(), active.end(), [](const nlohmann::json& e) {
        return e["effectId"] == "effect_energy_code";
    });
    EXPECT_TRUE(running) << dumped["effectsData"].dump();
}

}  // namespace
}  // namespace game
