#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "game/save/DumpSave.h"
#include "tests/game/map/MapHarness.h"
#include "tests/game/shop/ShopBoot.h"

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
    std::string script = startup_test::ReadAll(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) /
                                               "scripts" / "promotion_window.txt");
    std::vector<std::filesystem::path> shots;
    for (const std::string name : {"promotion_window.png", "promotion_bought.png"}) {
        const std::string line = "screenshot " + name;
        ASSERT_NE(script.find(line), std::string::npos) << name;
        shots.push_back(dir.path() / name);
        script.replace(script.find(line), line.size(), "screenshot " + shots.back().string());
    }
    const auto scriptFile = dir.path() / "promotion_window.txt";
    startup_test::WriteAll(scriptFile, script);

    const auto dataDir = dir.path() / "game";
    std::filesystem::create_directories(dataDir);
    maptest::PlaceSave(dataDir, "promotion_stars.json");
    app::AppOptions options;
    app::ParseResult parsed =
        app::ParseOptions({"--headless", "--size", "1280x720", "--data-dir", dataDir.string(),
                           "--script", scriptFile.string(), "--log-level", "warn"},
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
