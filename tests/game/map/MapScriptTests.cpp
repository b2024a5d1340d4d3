#include "tests/game/map/MapHarness.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace game {
namespace {

using namespace maptest;

// The game as its binary runs it, headless and drawing, playing the map script.
TEST(MapScriptTest, TheStartSectorOpensWithItsNameAndTheMapIsDrawn) {
    ResetStatics();
    testsupport::TempDir data;
    const testsupport::ScriptRun run =
        testsupport::PlayScript(data.path(), "map_sector.txt", {"map_sector.png"});
    EXPECT_EQ(run.exitCode, 0);
    const std::filesystem::path& shot = run.shots.at(0);

    testsupport::ExpectScreenshot(shot);
    ResetStatics();
}

}  // namespace
}  // namespace game
