#include "game/save/SaveFile.h"
#include "tests/game/map/MapHarness.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace game::puzzletest {
namespace {

struct ScriptCase {
    const char* script;
    const char* save;
    const char* location;
    // The start's 40 refilled to the limit of 41 for the time since the save,
    // less the 8 of the start, plus the first play's 10.
    int energyAfter;
    std::vector<std::string> shots;
};

class PuzzleScriptTest : public ::testing::TestWithParam<ScriptCase> {};

// The game as its binary runs it: the puzzle from its row in the sector's
// list, its seeded pieces put right by taps, the claim, and the list again.
TEST_P(PuzzleScriptTest, APuzzleFromTheMapIsSolvedClaimedAndMarkedPlayed) {
    const ScriptCase& c = GetParam();
    maptest::ResetStatics();
    testsupport::TempDir data;
    const std::filesystem::path gameDir = data.path() / "game";
    std::filesystem::create_directories(gameDir);
    maptest::PlaceSave(gameDir, c.save);
    const std::string name = std::string(c.script);
    std::vector<std::string> shots;
    for (const std::string& s : c.shots) {
        shots.push_back(name + "_" + s + ".png");
    }
    const testsupport::ScriptRun run =
        testsupport::PlayScript(data.path(), name + ".txt", shots, {"--seed", "1"});
    EXPECT_EQ(run.exitCode, 0);
    for (const auto& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    SaveFile::ReadResult save = SaveFile::Read(gameDir / std::string(PlayerManager::SaveFileName));
    ASSERT_TRUE(save.Ok());
    ASSERT_TRUE(save.data.watchedCutscenes.has_value());
    const auto& ids = save.data.watchedCutscenes->ids;
    EXPECT_EQ(std::count(ids.begin(), ids.end(), c.location), 1);
    int energy = -1;
    for (const auto& r : save.data.resourceData) {
        if (r.type == static_cast<int32_t>(Config::Resources::ENERGY)) {
            energy = r.value;
        }
    }
    EXPECT_EQ(energy, c.energyAfter);
    maptest::ResetStatics();
}

INSTANTIATE_TEST_SUITE_P(
    SamplePuzzles, PuzzleScriptTest,
    ::testing::Values(
        ScriptCase{"puzzle_swap", "puzzle_swap.json", "fair_swap", 43, {"play", "summary"}},
        ScriptCase{"puzzle_rotate", "puzzle_rotate.json", "clock_rotate", 43, {"play", "summary"}},
        ScriptCase{"puzzle_drag", "puzzle_drag.json", "mill_jigsaw", 43, {"play", "summary"}},
        ScriptCase{"puzzle_free_jigsaw",
                   "puzzle_free_jigsaw.json",
                   "old_jigsaw",
                   43,
                   {"play", "picture", "summary"}}),
    [](const auto& info) { return std::string(info.param.location); });

}  // namespace
}  // namespace game::puzzletest
