#include "game/save/DumpSave.h"
#include "tests/game/shop/ShopBoot.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace game {
namespace {

using namespace shoptest;

// The game as its binary runs it: eight days away, the hour of infinite
// energy is claimed from the gift's window; the save then has the coins in
// turn and infinite energy running, and both analytics paths heard the claim.
TEST(ReturnToGameGiftScriptTest, APlayerBackAfterEightDaysClaimsTheEnergyGift) {
    startup_test::ResetStatics();
    testsupport::TempDir dir;
    maptest::PlaceSave(testsupport::ScriptDataDir(dir.path()), "return_gift_due.json");
    const testsupport::ScriptRun run = testsupport::PlayScript(
        dir.path(), "return_gift.txt", {"return_gift_button.png", "return_gift_window.png"},
        {"--clock", "2026-03-09T10:00:00Z"});
    EXPECT_EQ(run.exitCode, 0);
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }

    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(DumpSave(run.dataDir.string(), out, err), 0) << err.str();
    const auto dumped = nlohmann::json::parse(out.str());
    EXPECT_EQ(dumped["returnToGameGiftSaveData"]["currentGiftId"], "gift_coins");
    const auto& infinite = dumped["shopData"]["infinityEnergyData"];
    const int64_t start = infinite["startTimestamp"].get<int64_t>();
    EXPECT_GE(start, 1773050400);
    EXPECT_EQ(infinite["endTimestamp"].get<int64_t>() - start, 3600);
    EXPECT_GE(dumped["playerInfo"]["lastStartGameTimestamp"].get<int64_t>(), 1773050400);
    EXPECT_EQ(CountLogged(run.dataDir, "engine_analytics", "return_to_game_gift"), 1);
    size_t paths = 0;
    for (const Logged& l : AnalyticsLog(run.dataDir)) {
        paths += l.event == "return_to_game_gift" ? 1 : 0;
    }
    EXPECT_GE(paths, 2u) << "the game's analytics and the publisher's gateway";
}

}  // namespace
}  // namespace game
