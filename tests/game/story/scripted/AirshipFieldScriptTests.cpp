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

// The game as its binary runs it: the airship field from its row in the
// location list, the bubble, the seven parts dragged home, a hint, the closing
// dialog and the flight, then the map with the location watched.
TEST(AirshipFieldScriptTest, TheAirshipIsAssembledByDragsAndFliesOffToTheMap) {
    ResetStatics();
    testsupport::TempDir data;
    const std::filesystem::path gameDir = data.path() / "game";
    std::filesystem::create_directories(gameDir);
    PlaceSave(gameDir, "story_airship_field.json");
    const testsupport::ScriptRun run =
        testsupport::PlayScript(data.path(), "airship_field.txt",
                                {"airship_field_bubble.png", "airship_field_assembly.png",
                                 "airship_field_lit.png", "airship_field_flight.png"});
    EXPECT_EQ(run.exitCode, 0);

    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    SaveFile::ReadResult save = SaveFile::Read(gameDir / std::string(PlayerManager::SaveFileName));
    ASSERT_TRUE(save.Ok());
    ASSERT_TRUE(save.data.watchedCutscenes.has_value());
    const auto& ids = save.data.watchedCutscenes->ids;
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "airship_field"), 1);
    ResetStatics();
}

}  // namespace
}  // namespace game::storytest
