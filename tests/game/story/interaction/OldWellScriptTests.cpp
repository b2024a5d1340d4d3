#include "game/save/SaveFile.h"
#include "tests/game/story/StoryHarness.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace game::storytest {
namespace {

// The game as its binary runs it: the old well from its row in the location
// list, the bucket dragged from the bar, a hint, both puzzles, and back.
TEST(OldWellScriptTest, TheBucketGoesIntoTheWellAndBothPuzzlesAreSolvedByTapsAndDrags) {
    ResetStatics();
    testsupport::TempDir data;
    const std::filesystem::path gameDir = data.path() / "game";
    std::filesystem::create_directories(gameDir);
    PlaceSave(gameDir, "story_old_well.json");
    const testsupport::ScriptRun run = testsupport::PlayScript(
        data.path(), "story_old_well.txt",
        {"story_old_well_bar.png", "story_old_well_hint.png", "story_old_well_lock.png"});
    EXPECT_EQ(run.exitCode, 0);

    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    SaveFile::ReadResult save = SaveFile::Read(gameDir / std::string(PlayerManager::SaveFileName));
    ASSERT_TRUE(save.Ok());
    ASSERT_TRUE(save.data.watchedCutscenes.has_value());
    const auto& ids = save.data.watchedCutscenes->ids;
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "old_well"), 1);
    ResetStatics();
}

}  // namespace
}  // namespace game::storytest
