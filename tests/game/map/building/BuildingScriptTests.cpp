#include "tests/game/map/SectorHarness.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace game {
namespace {

using namespace sectortest;

// The binary as a player runs it: a fresh game plays the start location to
// two stars, and on the next start the old port is unlocked, explored from its
// popup and its first step renovated and paid by an ad.
TEST(BuildingScriptTest, AFirstGoodPlayOpensThePortWhoseFirstStepIsRenovatedAndPaidByAnAd) {
    ResetStatics();
    testsupport::TempDir data;
    const std::filesystem::path dataDir = testsupport::ScriptDataDir(data.path());
    ASSERT_EQ(testsupport::PlayScript(data.path(), "ho_play_lucys_trunk.txt").exitCode, 0);
    const int32_t prestigeBefore = SavedResource(ReadSave(dataDir), R::PRESTIGE);
    EXPECT_EQ(SavedResource(ReadSave(dataDir), R::STARS), 2);
    ResetStatics();

    const testsupport::ScriptRun run = testsupport::PlayScript(
        data.path(), "port_renovation.txt",
        {"port_popup.png", "port_watch.png", "port_wait.png", "port_location.png"});
    ASSERT_EQ(run.exitCode, 0);

    SaveData saved = ReadSave(dataDir);
    // The pier, the port's first step, pays 15.
    EXPECT_EQ(SavedResource(saved, R::PRESTIGE), prestigeBefore + 15);
    const SectorData* port = nullptr;
    for (const SectorData& s : saved.mapData->mapDataList.front().sectorData) {
        port = s.sectorId == "sector_3" ? &s : port;
    }
    ASSERT_NE(port, nullptr);
    ASSERT_TRUE(port->buildingUpgrade.has_value());
    EXPECT_EQ(port->buildingUpgrade->buildingUpgradeLevel, 1);
    EXPECT_EQ(port->buildingUpgrade->state, BuildingUpgradeState::WAIT);
    EXPECT_FALSE(port->buildingUpgrade->endUpgradeTime.empty());
    EXPECT_EQ(port->upgradeLevel, 0);
    EXPECT_EQ(Count(Reports(dataDir, "engine_analytics"), "watch_ad:port_small_upgrade"), 1);
    EXPECT_EQ(Count(Reports(dataDir, "app_analytics"), "watch_ad:great_port_upgrade"), 1);
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    ResetStatics();
}

}  // namespace
}  // namespace game
