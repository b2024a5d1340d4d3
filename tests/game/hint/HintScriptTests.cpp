#include "app/App.h"
#include "app/AppOptions.h"
#include "game/hint/HintManager.h"
#include "game/leaderboard/LeaderboardManager.h"
#include "game/save/SaveFile.h"
#include "tests/game/hidden_object/HoHarness.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace game {
namespace {

using namespace hotest;

// The binary plays the start location with two magnet presses; the save holds
// the magnet count it left and the location's board is in its own file.
// The magnet's counts of the save in the folder, by kind.
std::vector<int32_t> SavedCounts(const std::filesystem::path& folder) {
    SaveFile::ReadResult read = SaveFile::Read(folder / std::string(PlayerManager::SaveFileName));
    EXPECT_TRUE(read.Ok()) << read.message;
    std::vector<int32_t> counts(3, -1);
    for (const HintData& h : read.data.hintsData) {
        if (h.type >= 0 && h.type < 3) {
            counts[static_cast<size_t>(h.type)] = h.count;
        }
    }
    return counts;
}

int RunScript(const std::filesystem::path& folder, const char* name) {
    const std::filesystem::path script =
        std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "scripts" / name;
    app::AppOptions options;
    app::ParseResult parsed =
        app::ParseOptions({"--headless", "--size", "1280x720", "--data-dir", folder.string(),
                           "--script", script.string(), "--log-level", "warn"},
                          options);
    EXPECT_EQ(parsed.status, app::ParseResult::Status::Run) << parsed.message;
    return app::RunApp(options);
}

// The first play leaves the magnet at one; the replay spends it, refills it
// with a rewarded ad (reported as a hint restore) and spends one more.
TEST(HintScriptTest, AReplayRefillsTheEmptyMagnetByAdAndTheCountsAndBoardAreSaved) {
    ResetStatics();
    testsupport::TempDir data;
    const std::filesystem::path folder = data.path() / "game";
    ASSERT_EQ(RunScript(folder, "ho_magnet_replay_lucys_trunk.txt"), 0);
    EXPECT_EQ(SavedCounts(folder), (std::vector<int32_t>{3, 3, 2}));
    int restores = 0;
    std::ifstream in(folder / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        restores += j.is_object() && j.value("service", "") == "game_analytics" &&
                    j.value("event", "") == "watch_ad" &&
                    j["params"].value("source", "") == "hint_restore";
    }
    EXPECT_EQ(restores, 1);
    ASSERT_TRUE(std::filesystem::exists(folder / LeaderboardManager::SaveLeaderboardFileName));
    ResetStatics();
}

TEST(HintScriptTest, TwoMagnetPressesEndTheStartLocationAndTheCountsAreSaved) {
    ResetStatics();
    testsupport::TempDir data;
    const std::filesystem::path script = std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) /
                                         "scripts" / "ho_magnet_lucys_trunk.txt";
    const std::filesystem::path folder = data.path() / "game";
    app::AppOptions options;
    app::ParseResult parsed =
        app::ParseOptions({"--headless", "--size", "1280x720", "--data-dir", folder.string(),
                           "--script", script.string(), "--log-level", "warn"},
                          options);
    ASSERT_EQ(parsed.status, app::ParseResult::Status::Run) << parsed.message;
    ASSERT_EQ(app::RunApp(options), 0);

    SaveFile::ReadResult read = SaveFile::Read(folder / std::string(PlayerManager::SaveFileName));
    ASSERT_TRUE(read.Ok()) << read.message;
    std::vector<int32_t> counts(3, -1);
    for (const HintData& h : read.data.hintsData) {
        if (h.type >= 0 && h.type < 3) {
            counts[static_cast<size_t>(h.type)] = h.count;
        }
    }
    EXPECT_EQ(counts, (std::vector<int32_t>{3, 3, 1}));
    EXPECT_TRUE(std::filesystem::exists(folder / LeaderboardManager::SaveLeaderboardFileName));
    ResetStatics();
}

}  // namespace
}  // namespace game
