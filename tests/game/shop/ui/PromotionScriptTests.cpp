#include "game/save/DumpSave.h"
#include "tests/game/map/MapHarness.h"
#include "tests/game/shop/ShopBoot.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace game {
namespace {

using namespace shoptest;
using R = Config::Resources;

// The game as its binary runs it, with the sample promotions: a player who has
// reached the stars for the promotion window sees it when the map starts and
// buys the tools card for coins at its promotion price.
TEST(PromotionScriptTest, TheMapStartShowsThePromotionsAndTheToolsCardSellsAtItsPromotionPrice) {
    startup_test::ResetStatics();
    testsupport::TempDir dir;
    std::filesystem::create_directories(testsupport::ScriptDataDir(dir.path()));
    maptest::PlaceSave(testsupport::ScriptDataDir(dir.path()), "promotion_stars.json");
    const testsupport::ScriptRun run = testsupport::PlayScript(
        dir.path(), "promotion_window.txt", {"promotion_window.png", "promotion_bought.png"});
    EXPECT_EQ(run.exitCode, 0);
    const std::filesystem::path& dataDir = run.dataDir;
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }

    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(DumpSave(dataDir.string(), out, err), 0) << err.str();
    auto dumped = nlohmann::json::parse(out.str());
    std::map<int, int32_t> amounts;
    for (const auto& row : dumped["resourceData"]) {
        amounts[row["type"].get<int>()] = row["value"].get<int32_t>();
    }
    EXPECT_EQ(amounts[static_cast<int>(R::MAIN_CURRENCY)], 2500 - 150);
    EXPECT_EQ(amounts[static_cast<int>(R::HAMMER)], 10);
    EXPECT_EQ(amounts[static_cast<int>(R::WOOD)], 10);
}

}  // namespace
}  // namespace game
