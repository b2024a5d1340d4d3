#include "tests/game/map/SectorHarness.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace game {
namespace {

using namespace sectortest;

// The game as its binary runs it: the start sector's first level pays the
// prestige of level 2, claimed from its window; the new location's window
// leads into its list, and the prestige icon opens the levels.
TEST(PrestigeScriptTest, TheFirstRenovationRaisesTheLevelAndAnnouncesTheGreenhouse) {
    ResetStatics();
    testsupport::TempDir data;
    const testsupport::ScriptRun run = testsupport::PlayScript(
        data.path(), "prestige_level_up.txt",
        {"level_up.png", "new_location.png", "location_list.png", "all_levels.png"});
    EXPECT_EQ(run.exitCode, 0);
    const std::filesystem::path& dataDir = run.dataDir;

    SaveData saved = ReadSave(dataDir);
    ASSERT_TRUE(saved.playerInfo.has_value());
    EXPECT_EQ(saved.playerInfo->playerLevel, 2);
    // A new game's 2500 coins and 50 gems, and levels 1 and 2 paid together.
    EXPECT_EQ(SavedResource(saved, R::MAIN_CURRENCY), 2500 + 100 + 150);
    EXPECT_EQ(SavedResource(saved, R::SPECIAL_CURRENCY), 60 + 5);
    // The sector coins a new game holds, and both levels' own.
    EXPECT_EQ(SavedResource(saved, R::SECTOR_CURRENCY), 3 + 60 + 40);
    EXPECT_EQ(SavedResource(saved, R::PRESTIGE), 10);
    for (const char* service : {"engine_analytics", "app_analytics"}) {
        EXPECT_EQ(Count(Reports(dataDir, service), "prestige_icon_clicked"), 1) << service;
    }
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    ResetStatics();
}

}  // namespace
}  // namespace game
