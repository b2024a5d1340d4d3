#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "game/save/DumpSave.h"
#include "tests/game/shop/ShopBoot.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace game {
namespace {

using namespace shoptest;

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
    std::string script = startup_test::ReadAll(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) /
                                               "scripts" / "video_packs.txt");
    std::vector<std::filesystem::path> shots;
    for (const std::string name :
         {"video_packs_news.png", "video_pack_coins.png", "energy_shop.png", "energy_bought.png"}) {
        const std::string line = "screenshot " + name;
        ASSERT_NE(script.find(line), std::string::npos) << name;
        shots.push_back(dir.path() / name);
        script.replace(script.find(line), line.size(), "screenshot " + shots.back().string());
    }
    const auto scriptFile = dir.path() / "video_packs.txt";
    startup_test::WriteAll(scriptFile, script);

    const auto dataDir = dir.path() / "game";
    std::filesystem::create_directories(dataDir);
    maptest::PlaceSave(dataDir, "video_packs.json");
    app::AppOptions options;
    app::ParseResult parsed = app::ParseOptions(
        {"--headless", "--size", "1280x720", "--data-dir", dataDir.string(), "--script",
         scriptFile.string(), "--ad-outcome", "rewarded", "--log-level", "warn"},
        options);
    ASSERT_EQ(parsed.status, app::ParseResult::Status::Run) << parsed.message;
    EXPECT_EQ(app::RunApp(options), 0);
    for (const auto& shot : shots) {
        auto png = engine::FileUtil::ReadBytes(shot);
        ASSERT_TRUE(png.ok) << shot;
        EXPECT_TRUE(engine::Png::Decode(png.bytes).has_value()) << shot;
    }

    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(DumpSave(dataDir.string(), out, err), 0) << err.str();
    auto dumped = nlohmann::json::parse(out.str());
    EXPECT_EQ(Dumped(dumped, Config::Resources::MAIN_CURRENCY), 1000 + 100);
    EXPECT_EQ(Dumped(dumped, Config::Resources::SPECIAL_CURRENCY), 45 - 20);
    EXPECT_GT(Dumped(dumped, Config::Resources::ENERGY), 40);
    int coinVideos = 0;
    for (const Logged& l : AnalyticsLog(dataDir)) {
        coinVideos += l.service == "engine_analytics" && l.event == "watch_ad" &&
                      l.params.value("source", std::string()) == "bonus_coin_pack";
    }
    EXPECT_EQ(coinVideos, 1);
}

}  // namespace
}  // namespace game
