#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/io/Png.h"
#include "tests/game/shop/ui/InternalShopHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace game {
namespace {

using namespace shoptest;

// The game as its binary runs it: a fresh game opens the town shop from the
// map's button, goes to the statues and buys the founder's statue for coins.
TEST(InternalShopScriptTest, AFreshGameBuysTheFoundersStatueFromTheMapButton) {
    ResetStatics();
    testsupport::TempDir data;
    std::string script = ReadAll(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "scripts" /
                                 "internal_shop_statue.txt");
    std::vector<std::filesystem::path> shots;
    for (const std::string name :
         {"internal_shop_sectors.png", "internal_shop_statues.png", "statue_bought.png"}) {
        const std::string relative = "screenshot " + name;
        ASSERT_NE(script.find(relative), std::string::npos) << name;
        shots.push_back(data.path() / name);
        script.replace(script.find(relative), relative.size(),
                       "screenshot " + shots.back().string());
    }
    const std::filesystem::path scriptFile = data.path() / "internal_shop_statue.txt";
    WriteAll(scriptFile, script);

    const std::filesystem::path dataDir = data.path() / "game";
    app::AppOptions options;
    app::ParseResult parsed =
        app::ParseOptions({"--headless", "--size", "1280x720", "--data-dir", dataDir.string(),
                           "--script", scriptFile.string(), "--log-level", "warn"},
                          options);
    ASSERT_EQ(parsed.status, app::ParseResult::Status::Run) << parsed.message;
    EXPECT_EQ(app::RunApp(options), 0);

    SaveData saved = ReadSave(dataDir);
    ASSERT_TRUE(saved.mapDecorationData.has_value());
    EXPECT_EQ(saved.mapDecorationData->purchasedMonuments,
              (std::vector<std::string>{"statue_founder"}));
    EXPECT_EQ(SavedResource(saved, R::PRESTIGE), 10);
    EXPECT_EQ(SavedResource(saved, R::MAIN_CURRENCY), 2500 - 500);
    for (const char* service : {"engine_analytics", "app_analytics"}) {
        EXPECT_EQ(Count(Reports(dataDir, service), "map_decoration_bought:statue_founder"), 1)
            << service;
    }
    for (const auto& shot : shots) {
        EXPECT_TRUE(std::filesystem::exists(shot)) << shot;
    }
}

}  // namespace
}  // namespace game
