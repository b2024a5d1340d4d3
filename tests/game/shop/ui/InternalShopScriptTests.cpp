#include "tests/game/shop/ui/InternalShopHarness.h"
#include "tests/support/PlayScript.h"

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
    const testsupport::ScriptRun run = testsupport::PlayScript(
        data.path(), "internal_shop_statue.txt",
        {"internal_shop_sectors.png", "internal_shop_statues.png", "statue_bought.png"});
    EXPECT_EQ(run.exitCode, 0);
    const std::filesystem::path& dataDir = run.dataDir;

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
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
}

}  // namespace
}  // namespace game
