#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "game/core/Helper.h"
#include "tests/game/map/SectorHarness.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace game {
namespace {

using namespace sectortest;

constexpr const char* kStart = "2026-03-02T10:00:00Z";

// The start sector's renovation running in the save, ending 12 s after `at`.
void PlaceRunningUpgrade(const std::filesystem::path& dataDir, const char* at = kStart) {
    int64_t startMs = 0;
    ASSERT_TRUE(engine::ParseUtcTimestamp(at, startMs));
    // The headless clock reads local time with the system's offset, as this does.
    const engine::SystemWallClock local;
    const int64_t start = startMs / 1000;
    nlohmann::json save = nlohmann::json::parse(
        ReadAll(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "save" / kProgress));
    for (auto& sector : save["mapData"]["mapDataList"][0]["sectorData"]) {
        if (sector["sectorId"] == "sector_46") {
            sector["startUpgradeTime"] = Helper::ToDateTimeText(start - 60, local);
            sector["endUpgradeTime"] = Helper::ToDateTimeText(start + 12, local);
        }
    }
    // The New Year's Eve run falls inside the summer event: the player has
    // seen its window before, so it does not cover the sector.
    save["gameEventsData"] = {{"initedGameEventsIds", {"summer_game_event"}}};
    std::filesystem::create_directories(dataDir);
    SaveData data;
    std::string error;
    ASSERT_TRUE(SaveFile::FromJsonText(save.dump(), data, error)) << error;
    ASSERT_TRUE(SaveFile::Write(dataDir / std::string(PlayerManager::SaveFileName),
                                dataDir / "TempSave.dat", SaveFile::Encode(data)));
}

// Headless, wall time moves with the frames: the saved end comes 12 s of
// frames after launch however fast the machine runs them: the bubble offers
// the collect and the sector's panel no longer the speed-up.
TEST(ClockScriptTest, ASavedUpgradeEndsWhenTheFramesSayAndThePanelOffersTheCollect) {
    // A morning, and a New Year's Eve whose midnight (and month and year) the
    // run crosses five seconds in.
    for (const char* start : {kStart, "2026-12-31T23:59:55Z"}) {
        ResetStatics();
        testsupport::TempDir data;
        PlaceRunningUpgrade(testsupport::ScriptDataDir(data.path()), start);
        const testsupport::ScriptRun run = testsupport::PlayScript(
            data.path(), "clock_upgrade.txt", {"clock_collect.png"}, {"--clock", start});
        EXPECT_EQ(run.exitCode, 0) << start;
        for (const std::filesystem::path& shot : run.shots) {
            testsupport::ExpectScreenshot(shot);
        }
        const SaveData saved = ReadSave(run.dataDir);
        const SectorData* lane = nullptr;
        for (const SectorData& s : saved.mapData->mapDataList.front().sectorData) {
            lane = s.sectorId == "sector_46" ? &s : lane;
        }
        ASSERT_NE(lane, nullptr);
        EXPECT_EQ(lane->upgradeLevel, 1) << start;
        EXPECT_TRUE(lane->endUpgradeTime.empty()) << start;
        ResetStatics();
    }

    // The same run asking for the speed-up after the wait finds none.
    testsupport::TempDir again;
    const std::filesystem::path dataDir = testsupport::ScriptDataDir(again.path());
    PlaceRunningUpgrade(dataDir);
    std::ifstream in(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "scripts" /
                     "clock_upgrade.txt");
    std::ostringstream text;
    text << in.rdbuf();
    std::string script = text.str();
    const std::string collect = "expect-text Collect";
    ASSERT_NE(script.find(collect), std::string::npos);
    script.replace(script.find(collect), collect.size(), "expect-text \"Speed up\"");
    const std::filesystem::path file = again.path() / "speed_up.txt";
    std::ofstream(file) << script;
    std::string failure;
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) {
            failure += std::string(line) + "\n";
        }
    });
    app::AppOptions options;
    ASSERT_EQ(app::ParseOptions({"--headless", "--video", "null", "--size", "1280x720",
                                 "--data-dir", dataDir.string(), "--script", file.string(),
                                 "--clock", kStart, "--log-level", "warn"},
                                options)
                  .status,
              app::ParseResult::Status::Run);
    EXPECT_EQ(app::RunApp(options), 1);
    engine::Log::RemoveSink(sink);
    EXPECT_NE(failure.find("no visible label shows \"Speed up\""), std::string::npos) << failure;
    ResetStatics();
}

}  // namespace
}  // namespace game
