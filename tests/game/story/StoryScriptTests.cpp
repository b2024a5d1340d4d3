#include "tests/game/story/StoryHarness.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace game::storytest {
namespace {

// The game as its binary runs it: from the map through the location list into
// the story and back.
TEST(StoryScriptTest, TheLamplighterPlaysFromItsRowAndTheListComesBack) {
    ResetStatics();
    testsupport::TempDir data;
    std::filesystem::create_directories(data.path() / "game");
    PlaceSave(data.path() / "game", "story_lamplighter.json");
    const testsupport::ScriptRun run =
        testsupport::PlayScript(data.path(), "story_cutscene.txt", {"story_cutscene.png"});
    EXPECT_EQ(run.exitCode, 0);
    const std::filesystem::path& shot = run.shots.at(0);

    testsupport::ExpectScreenshot(shot);
    ResetStatics();
}

}  // namespace
}  // namespace game::storytest
