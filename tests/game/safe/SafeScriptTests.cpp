#include "game/save/DumpSave.h"
#include "tests/game/shop/ShopBoot.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace game {
namespace {

using namespace shoptest;

// The game as its binary runs it: coins bought in the main shop fill the small
// piggy bank, its countdown shows on the map, and it is bought from its window.
TEST(SafeScriptTest, ACoinPackFillsTheSmallSafeWhichIsThenBought) {
    startup_test::ResetStatics();
    testsupport::TempDir dir;
    const testsupport::ScriptRun run =
        testsupport::PlayScript(dir.path(), "safe_piggy_bank.txt",
                                {"safe_panel_full.png", "safe_window_full.png", "safe_bought.png"});
    EXPECT_EQ(run.exitCode, 0);
    const std::filesystem::path& dataDir = run.dataDir;
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }

    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(DumpSave(dataDir.string(), out, err), 0) << err.str();
    auto dumped = nlohmann::json::parse(out.str());
    int32_t coins = 0;
    for (const auto& row : dumped["resourceData"]) {
        if (row["type"] == static_cast<int>(Config::Resources::MAIN_CURRENCY)) {
            coins = row["value"].get<int32_t>();
        }
    }
    // The pack's coins, then the safe's stock.
    EXPECT_EQ(coins, Config::START_MAIN_CURRENCY + 1000 + 500);
    EXPECT_EQ(dumped["safeSaveData"]["currentSafeId"], "safe_tools");
    EXPECT_TRUE(dumped["safeSaveData"]["safePartSaveData"].empty());
    EXPECT_EQ(dumped["shopData"]["grantedTransactions"].size(), 2u);
    EXPECT_EQ(CountLogged(dataDir, "engine_analytics", "purchase_completed"), 2);
}

}  // namespace
}  // namespace game
