#include "game/save/SaveFile.h"
#include "tests/game/map/MapHarness.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace game::puzzletest {
namespace {

struct ScriptCase {
    const char* script;
    const char* save;
    const char* location;
    int energyAfter;  // the start's 40, less the 8 of the start, plus the first play's 10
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
    const testsupport::ScriptRun run = testsupport::PlayScript(
        data.path(), name + ".txt", {name + "_play.png", name + "_summary.png"}, {"--seed", "1"});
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
    ::testing::Values(ScriptCase{"puzzle_swap", "puzzle_swap.json", "fair_swap", 42},
                      ScriptCase{"puzzle_rotate", "puzzle_rotate.json", "clock_rotate", 42}),
    [](const auto& info) { return std::string(info.param.location); });

}  // namespace
}  // namespace game::puzzletest
