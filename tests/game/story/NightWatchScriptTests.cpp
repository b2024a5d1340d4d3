/*
 * Plays a recorded tap script against a prepared save in a temporary folder, then checks the exit
 * code, the three screenshots and the save the run left on disk.
 */
#include "game/save/SaveFile.h"
#include "tests/game/story/StoryHarness.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace game::storytest {
namespace {

// The game as its binary runs it: the night watch from its row in the
// location list, played by taps, and replayed.
TEST(NightWatchScriptTest, TheNightWatchWaitsForTheTapsOfItsPlayerAndReplaysWithoutTheDialog) {
    // Static game state is cleared here and again at the end, so nothing passes between this test
    // and its neighbours.
    ResetStatics();
    testsupport::TempDir data;
    const std::filesystem::path gameDir = data.path() / "game";
    std::filesystem::create_directories(gameDir);
    PlaceSave(gameDir, "story_night_watch.json");
    const testsupport::ScriptRun run =
        testsupport::PlayScript(data.path(), "story_night_watch.txt",
                                {"story_night_watch_dialog.png", "story_night_watch_closeup.png",
                                 "story_night_watch_bell.png"});
    EXPECT_EQ(run.exitCode, 0);
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    SaveFile::ReadResult save = SaveFile::Read(gameDir / std::string(PlayerManager::SaveFileName));
    // The checks below read into the save, so a failed read has to stop the test here.
    ASSERT_TRUE(save.Ok());
    ASSERT_TRUE(save.data.watchedCutscenes.has_value());
    const auto& ids = save.data.watchedCutscenes->ids;
    // The story is watched twice but its id must be stored once.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "night_watch"), 1);
    ResetStatics();
}

}  // namespace
}  // namespace game::storytest
