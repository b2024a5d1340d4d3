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

// The game as its binary runs it: both halves of the river crossing from
// their rows in the location list, by taps and drags, and the map after each.
TEST(RiverCrossingScriptTest, TheBridgeIsMendedTheGardenPlantedAndBothHalvesWatched) {
    ResetStatics();
    testsupport::TempDir data;
    const std::filesystem::path gameDir = data.path() / "game";
    std::filesystem::create_directories(gameDir);
    PlaceSave(gameDir, "river_crossing.json");
    const testsupport::ScriptRun run =
        testsupport::PlayScript(data.path(), "river_crossing.txt",
                                {"river_crossing_bridge.png", "river_crossing_bubble.png"});
    EXPECT_EQ(run.exitCode, 0);

    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    SaveFile::ReadResult save = SaveFile::Read(gameDir / std::string(PlayerManager::SaveFileName));
    ASSERT_TRUE(save.Ok());
    ASSERT_TRUE(save.data.watchedCutscenes.has_value());
    const auto& ids = save.data.watchedCutscenes->ids;
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "river_crossing"), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "river_crossing_2"), 1);
    ResetStatics();
}

}  // namespace
}  // namespace game::storytest
