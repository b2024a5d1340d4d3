#include "game/hint/HintManager.h"
#include "game/leaderboard/LeaderboardManager.h"
#include "game/save/SaveFile.h"
#include "tests/game/hidden_object/HoHarness.h"
#include "tests/support/PlayScript.h"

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

// The first play leaves the magnet at one; the replay spends it, refills it
// with a rewarded ad (reported as a hint restore) and spends one more.
TEST(HintScriptTest, AReplayRefillsTheEmptyMagnetByAdAndTheCountsAndBoardAreSaved) {
    ResetStatics();
    testsupport::TempDir data;
    const testsupport::ScriptRun run =
        testsupport::PlayScript(data.path(), "ho_magnet_replay_lucys_trunk.txt");
    ASSERT_EQ(run.exitCode, 0);
    const std::filesystem::path& folder = run.dataDir;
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
    const testsupport::ScriptRun run =
        testsupport::PlayScript(data.path(), "ho_magnet_lucys_trunk.txt");
    ASSERT_EQ(run.exitCode, 0);
    const std::filesystem::path& folder = run.dataDir;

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
