#include "game/save/DumpSave.h"
#include "tests/game/shop/ShopBoot.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace game {
namespace {

using namespace shoptest;

// The game as its binary runs it: a fresh game opens the main shop from the
// coin counter's plus, sees the coin packs and buys the small one by its price.
TEST(MainShopScriptTest, AFreshGameBuysTheSmallCoinPackFromTheCoinCounter) {
    startup_test::ResetStatics();
    testsupport::TempDir dir;
    const testsupport::ScriptRun run = testsupport::PlayScript(
        dir.path(), "main_shop_coins.txt", {"main_shop_coins.png", "main_shop_bought.png"});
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
    EXPECT_EQ(coins, Config::START_MAIN_CURRENCY + 1000);
    EXPECT_EQ(CountLogged(dataDir, "engine_analytics", "purchase_completed"), 1);
}

}  // namespace
}  // namespace game
