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

int RunScript(const std::filesystem::path& dataDir, const std::filesystem::path& script) {
    app::AppOptions options;
    app::ParseResult parsed =
        app::ParseOptions({"--headless", "--size", "1280x720", "--data-dir", dataDir.string(),
                           "--script", script.string(), "--log-level", "warn"},
                          options);
    EXPECT_EQ(parsed.status, app::ParseResult::Status::Run) << parsed.message;
    return app::RunApp(options);
}

// The binary as a player runs it: a fresh game plays the start location to
// two stars, and on the next start the old port is unlocked, explored from its
// popup and its first step renovated and paid by an ad.
TEST(BuildingScriptTest, AFirstGoodPlayOpensThePortWhoseFirstStepIsRenovatedAndPaidByAnAd) {
    ResetStatics();
    testsupport::TempDir data;
    const std::filesystem::path scripts = std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "scripts";
    const std::filesystem::path dataDir = data.path() / "game";
    ASSERT_EQ(RunScript(dataDir, scripts / "ho_play_lucys_trunk.txt"), 0);
    const int32_t prestigeBefore = SavedResource(ReadSave(dataDir), R::PRESTIGE);
    EXPECT_EQ(SavedResource(ReadSave(dataDir), R::STARS), 2);
    ResetStatics();

    std::string script = ReadAll(scripts / "port_renovation.txt");
    std::vector<std::filesystem::path> shots;
    for (const std::string name : {"port_popup.png", "port_watch.png", "port_wait.png", "port_location.png"}) {
        const std::string relative = "screenshot " + name;
        ASSERT_NE(script.find(relative), std::string::npos) << name;
        shots.push_back(data.path() / name);
        script.replace(script.find(relative), relative.size(),
                       "screenshot " + shots.back().string());
    }
    const std::filesystem::path scriptFile = data.path() / "port_renovation.txt";
    WriteAll(scriptFile, script);
    ASSERT_EQ(RunScript(dataDir, scriptFile), 0);

    SaveData saved = ReadSave(dataDir);
    EXPECT_EQ(SavedResource(saved, R::PRESTIGE), prestigeBefore + 5);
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
