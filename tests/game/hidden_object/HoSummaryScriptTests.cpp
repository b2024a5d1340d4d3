#include "tests/game/hidden_object/HoPlayHarness.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// The summary as the binary plays it: from the map to the summary of the
// start location, then back to the map, or once more.
namespace game {
namespace {

using namespace hoplay;

TEST(HoSummaryScriptTest, TheSummaryIsSkippedWithATapAndTheMapComesBack) {
    ResetStatics();
    testsupport::TempDir data;
    const testsupport::ScriptRun run = testsupport::PlayScript(
        data.path(), "ho_summary_back_to_map.txt", {"summary_sequence.png", "summary_final.png"});
    ASSERT_EQ(run.exitCode, 0);
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    const std::filesystem::path& folder = run.dataDir;
    // One play paid; its score is saved.
    const SaveData saved = ReadSaveOf(folder);
    EXPECT_EQ(SavedResource(saved, Config::Resources::ENERGY), Config::START_ENERGY - 10);
    ASSERT_NE(SavedLocation(saved, "lucys_trunk"), nullptr);
    EXPECT_GT(SavedLocation(saved, "lucys_trunk")->score, 1000);
    ResetStatics();
}

TEST(HoSummaryScriptTest, PlayAgainPaysTheSecondPlayAndLoadsTheSceneAnew) {
    ResetStatics();
    testsupport::TempDir data;
    const testsupport::ScriptRun run =
        testsupport::PlayScript(data.path(), "ho_summary_play_again.txt");
    ASSERT_EQ(run.exitCode, 0);
    const std::filesystem::path& folder = run.dataDir;
    const SaveData saved = ReadSaveOf(folder);
    EXPECT_EQ(SavedResource(saved, Config::Resources::ENERGY), Config::START_ENERGY - 20);
    ResetStatics();
}

}  // namespace
}  // namespace game
