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

// The game as its binary runs it: the start sector's first level pays the
// prestige of level 2, claimed from its window; the new location's window
// leads into its list, and the prestige icon opens the levels.
TEST(PrestigeScriptTest, TheFirstRenovationRaisesTheLevelAndAnnouncesTheGreenhouse) {
    ResetStatics();
    testsupport::TempDir data;
    std::string script = ReadAll(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "scripts" /
                                 "prestige_level_up.txt");
    std::vector<std::filesystem::path> shots;
    for (const std::string name :
         {"level_up.png", "new_location.png", "location_list.png", "all_levels.png"}) {
        const std::string relative = "screenshot " + name;
        ASSERT_NE(script.find(relative), std::string::npos) << name;
        shots.push_back(data.path() / name);
        script.replace(script.find(relative), relative.size(),
                       "screenshot " + shots.back().string());
    }
    const std::filesystem::path scriptFile = data.path() / "prestige_level_up.txt";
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
    ASSERT_TRUE(saved.playerInfo.has_value());
    EXPECT_EQ(saved.playerInfo->playerLevel, 2);
    // A new game's 2500 coins and 50 gems, and levels 1 and 2 paid together.
    EXPECT_EQ(SavedResource(saved, R::MAIN_CURRENCY), 2500 + 100 + 150);
    EXPECT_EQ(SavedResource(saved, R::SPECIAL_CURRENCY), 60 + 5);
    EXPECT_EQ(SavedResource(saved, R::PRESTIGE), 10);
    for (const char* service : {"engine_analytics", "app_analytics"}) {
        EXPECT_EQ(Count(Reports(dataDir, service), "prestige_icon_clicked"), 1) << service;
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
