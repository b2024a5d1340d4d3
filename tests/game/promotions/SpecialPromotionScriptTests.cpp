#include "tests/game/map/SectorHarness.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace game {
namespace {

using namespace sectortest;

// The binary as a player runs it: the map's promotion icon, both panels of its
// window, the daily deal bought; the save then holds its coins and a day of
// infinite energy, and the wheel shortcut could be tapped in the icon's place.
TEST(SpecialPromotionScriptTest, TheDailyDealBoughtFromTheMapIconIsInTheSave) {
    ResetStatics();
    testsupport::TempDir data;
    const testsupport::ScriptRun run =
        testsupport::PlayScript(data.path(), "special_promotion.txt",
                                {"special_promotion_deal.png", "special_promotion_bundle.png",
                                 "special_promotion_bought.png"});
    EXPECT_EQ(run.exitCode, 0);
    const std::filesystem::path& dataDir = run.dataDir;

    SaveData saved = ReadSave(dataDir);
    int32_t coins = 0;
    for (const ResourceData& row : saved.resourceData) {
        if (row.type == static_cast<int32_t>(Config::Resources::MAIN_CURRENCY)) {
            coins = row.value;
        }
    }
    EXPECT_EQ(coins, 2500 + 5000);
    ASSERT_TRUE(saved.shopData && saved.shopData->infinityEnergyData);
    const InfinityEnergyData& energy = *saved.shopData->infinityEnergyData;
    EXPECT_EQ(energy.endTimestamp - energy.startTimestamp, 86400);
    ASSERT_TRUE(saved.shopData->specialPromotionSaveData);
    EXPECT_EQ(saved.shopData->specialPromotionSaveData->CurrentSpecialPromotion,
              "daily_lantern_deal");
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    ResetStatics();
}

}  // namespace
}  // namespace game
