#include "app/App.h"
#include "app/AppOptions.h"
#include "game/hint/HintManager.h"
#include "game/leaderboard/LeaderboardManager.h"
#include "game/save/SaveFile.h"
#include "tests/game/hidden_object/HoHarness.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace game {
namespace {

using namespace hotest;

// The binary plays the start location with two magnet presses; the save holds
// the magnet count it left and the location's board is in its own file.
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
