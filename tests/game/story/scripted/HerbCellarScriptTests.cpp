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

// The game as its binary runs it: the cellar from its row in the location
// list, a wrong tap, a hint, the thirteen moves and the closing dialog.
TEST(HerbCellarScriptTest, ThePotionIsBrewedByTapsAndDragsAndTheMapOpensAgain) {
    ResetStatics();
    testsupport::TempDir data;
    const std::filesystem::path gameDir = data.path() / "game";
    std::filesystem::create_directories(gameDir);
    PlaceSave(gameDir, "story_herb_cellar.json");
    const testsupport::ScriptRun run =
        testsupport::PlayScript(data.path(), "story_herb_cellar.txt",
                                {"story_herb_cellar_bubble.png", "story_herb_cellar_comet.png"});
    EXPECT_EQ(run.exitCode, 0);
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    SaveFile::ReadResult save = SaveFile::Read(gameDir / std::string(PlayerManager::SaveFileName));
    ASSERT_TRUE(save.Ok());
    ASSERT_TRUE(save.data.watchedCutscenes.has_value());
    const auto& ids = save.data.watchedCutscenes->ids;
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "herb_cellar"), 1);
    ResetStatics();
}

}  // namespace
}  // namespace game::storytest
