#include "tests/game/map/SectorHarness.h"
#include "tests/support/PlayScript.h"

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
    const testsupport::ScriptRun run = testsupport::PlayScript(
        data.path(), "upgrade_sector.txt", {"upgrade_window.png", "upgrade_running.png"});
    EXPECT_EQ(run.exitCode, 0);
    const std::filesystem::path& dataDir = run.dataDir;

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
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    ResetStatics();
}

}  // namespace
}  // namespace game
