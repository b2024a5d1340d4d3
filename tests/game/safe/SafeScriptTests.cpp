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

// The game as its binary runs it: coins bought in the main shop fill the small
// piggy bank, its countdown shows on the map, and it is bought from its window.
TEST(SafeScriptTest, ACoinPackFillsTheSmallSafeWhichIsThenBought) {
    startup_test::ResetStatics();
    testsupport::TempDir dir;
    std::string script = startup_test::ReadAll(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) /
                                               "scripts" / "safe_piggy_bank.txt");
    std::vector<std::filesystem::path> shots;
    for (const std::string name :
         {"safe_panel_full.png", "safe_window_full.png", "safe_bought.png"}) {
        const std::string line = "screenshot " + name;
        ASSERT_NE(script.find(line), std::string::npos) << name;
        shots.push_back(dir.path() / name);
        script.replace(script.find(line), line.size(), "screenshot " + shots.back().string());
    }
    const auto scriptFile = dir.path() / "safe_piggy_bank.txt";
    startup_test::WriteAll(scriptFile, script);

    const auto dataDir = dir.path() / "game";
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
