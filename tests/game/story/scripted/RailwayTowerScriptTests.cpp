/*
 * Plays two scripted runs of the game one after the other, compares the screenshot of each run,
 * then reads the save file back to see what was recorded. Each pass starts from reset statics and
 * its own temporary folder holding a fresh copy of the same save, so the second visit cannot lean
 * on progress the first one saved.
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

// Both visits of the railway tower as the binary plays them, each from the
// same save, each ending in the watched list.
TEST(RailwayTowerScriptTest, BothVisitsPlayToTheMapAndAreWatched) {
    struct Case {
        const char* script;
        const char* shot;
        const char* location;
    };
    for (const Case& k :
         {Case{"railway_tower_1.txt", "railway_tower_1_dialog.png", "railway_tower_1"},
          Case{"railway_tower_2.txt", "railway_tower_2_crowbar.png", "railway_tower_2"}}) {
        ResetStatics();
        testsupport::TempDir data;
        const std::filesystem::path gameDir = data.path() / "game";
        std::filesystem::create_directories(gameDir);
        PlaceSave(gameDir, "story_railway_tower.json");
        const testsupport::ScriptRun run = testsupport::PlayScript(data.path(), k.script, {k.shot});
        EXPECT_EQ(run.exitCode, 0) << k.script;
        for (const std::filesystem::path& shot : run.shots) {
            testsupport::ExpectScreenshot(shot);
        }
        SaveFile::ReadResult save =
            SaveFile::Read(gameDir / std::string(PlayerManager::SaveFileName));
        // Both checks are fatal because the lines below dereference the optional, and a failed
        // read has no list to count in.
        ASSERT_TRUE(save.Ok());
        ASSERT_TRUE(save.data.watchedCutscenes.has_value());
        const auto& ids = save.data.watchedCutscenes->ids;
        EXPECT_EQ(std::count(ids.begin(), ids.end(), k.location), 1) << k.script;
    }
    ResetStatics();
}

}  // namespace
}  // namespace game::storytest
