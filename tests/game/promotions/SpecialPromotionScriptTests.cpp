#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "tests/game/map/SectorHarness.h"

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
    std::string script = ReadAll(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "scripts" /
                                 "special_promotion.txt");
    std::vector<std::filesystem::path> shots;
    for (const std::string name : {"special_promotion_deal.png", "special_promotion_bundle.png",
                                   "special_promotion_bought.png"}) {
        const std::string relative = "screenshot " + name;
        ASSERT_NE(script.find(relative), std::string::npos) << name;
        shots.push_back(data.path() / name);
        script.replace(script.find(relative), relative.size(),
                       "screenshot " + shots.back().string());
    }
    const std::filesystem::path scriptFile = data.path() / "special_promotion.txt";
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
    for (const auto& shot : shots) {
        engine::ReadResult png = engine::FileUtil::ReadBytes(shot);
        ASSERT_TRUE(png.ok) << shot;
        auto image = engine::Png::Decode(png.bytes);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->width, 1280);
    }
    ResetStatics();
}

}  // namespace
}  // namespace game
