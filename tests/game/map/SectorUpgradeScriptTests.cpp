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

// The game as its binary runs it: the start sector's first level started from
// its window, waited for and collected from its bubble; the save and the
// analytics log tell what happened.
TEST(SectorUpgradeScriptTest, TheStartSectorIsRenovatedAndCollectedFromItsBubble) {
    ResetStatics();
    testsupport::TempDir data;
    std::string script = ReadAll(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "scripts" /
                                 "upgrade_sector.txt");
    std::vector<std::filesystem::path> shots;
    for (const std::string name : {"upgrade_window.png", "upgrade_running.png"}) {
        const std::string relative = "screenshot " + name;
        ASSERT_NE(script.find(relative), std::string::npos) << name;
        shots.push_back(data.path() / name);
        script.replace(script.find(relative), relative.size(),
                       "screenshot " + shots.back().string());
    }
    const std::filesystem::path scriptFile = data.path() / "upgrade_sector.txt";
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
    EXPECT_EQ(SavedResource(saved, R::PRESTIGE), 10);
    EXPECT_EQ(SavedResource(saved, R::WOOD), 0);
    const SectorData* lane = nullptr;
    for (const SectorData& s : saved.mapData->mapDataList.front().sectorData) {
        lane = s.sectorId == "sector_46" ? &s : lane;
    }
    ASSERT_NE(lane, nullptr);
    EXPECT_EQ(lane->upgradeLevel, 1);
    EXPECT_TRUE(lane->endUpgradeTime.empty());
    bool greenhouse = false;
    for (const LocationData& l : lane->locationData) {
        greenhouse = greenhouse || l.locationId == "greenhouse";
    }
    EXPECT_TRUE(greenhouse);
    for (const char* service : {"engine_analytics", "app_analytics"}) {
        EXPECT_EQ(Count(Reports(dataDir, service), "upgrade_sector:sector_46"), 1) << service;
    }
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
