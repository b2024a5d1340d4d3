/*
 * Plays a scripted session on a prepared save, then judges it from what it leaves behind: the exit
 * code, the screenshots, the dumped save and the analytics log. The save has to be in the script's
 * data directory before PlayScript starts. Everything after it reads the directory and shots that
 * the run returns.
 */
#include "game/save/DumpSave.h"
#include "tests/game/shop/ShopBoot.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace game {
namespace {

using namespace shoptest;

// The first row of that type wins. A resource without a row reads as 0, just like one stored with
// 0.
int32_t Dumped(const nlohmann::json& save, Config::Resources r) {
    for (const auto& row : save["resourceData"]) {
        if (row["type"] == static_cast<int>(r)) {
            return row["value"].get<int32_t>();
        }
    }
    return 0;
}

// The game as its binary runs it: a player with stars watches the coin pack's
// video in the main shop and buys full energy for crystals in the energy shop.
TEST(VideoPackScriptTest, ThePlayerWatchesTheCoinPackAndBuysFullEnergyForCrystals) {
    startup_test::ResetStatics();
    testsupport::TempDir dir;
    std::filesystem::create_directories(testsupport::ScriptDataDir(dir.path()));
    maptest::PlaceSave(testsupport::ScriptDataDir(dir.path()), "video_packs.json");
    const testsupport::ScriptRun run = testsupport::PlayScript(
        dir.path(), "video_packs.txt",
        {"video_packs_news.png", "video_pack_coins.png", "energy_shop.png", "energy_bought.png"},
        {"--ad-outcome", "rewarded"});
    EXPECT_EQ(run.exitCode, 0);
    const std::filesystem::path& dataDir = run.dataDir;
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }

    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(DumpSave(dataDir.string(), out, err), 0) << err.str();
    auto dumped = nlohmann::json::parse(out.str());
    // Each sum is the starting amount and the change: 1000 coins plus 100 from the video, 45
    // crystals less 20 for the energy.
    EXPECT_EQ(Dumped(dumped, Config::Resources::MAIN_CURRENCY), 1000 + 100);
    EXPECT_EQ(Dumped(dumped, Config::Resources::SPECIAL_CURRENCY), 45 - 20);
    EXPECT_GT(Dumped(dumped, Config::Resources::ENERGY), 40);
    int coinVideos = 0;
    for (const Logged& l : AnalyticsLog(dataDir)) {
        // A match adds 1, anything else 0. An event without a source falls back to an empty string
        // and is not counted.
        coinVideos += l.service == "engine_analytics" && l.event == "watch_ad" &&
                      l.params.value("source", std::string()) == "bonus_coin_pack";
    }
    EXPECT_EQ(coinVideos, 1);
}

}  // namespace
}  // namespace game
