#include "tests/game/map/LaunchHarness.h"
#include "tests/support/PlayScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace game {
namespace {

using namespace launchtest;

// The game as its binary runs it, from a fresh start through the location list
// into the hidden-object scene; the save tells what the launch paid.
TEST(LaunchScriptTest, TheStartLocationIsPlayedFromItsSectorsList) {
    ResetStatics();
    testsupport::TempDir data;
    const testsupport::ScriptRun run =
        testsupport::PlayScript(data.path(), "launch_location.txt", {"changing_window.png"});
    EXPECT_EQ(run.exitCode, 0);
    const std::filesystem::path& shot = run.shots.at(0);
    const std::filesystem::path& dataDir = run.dataDir;

    SaveData saved = ReadSave(dataDir);
    EXPECT_EQ(SavedResource(saved, Config::Resources::ENERGY), Config::START_ENERGY - 10);
    EXPECT_EQ(SavedLastPlayed(saved, "sector_46"), "lucys_trunk");
    testsupport::ExpectScreenshot(shot);
    ResetStatics();
}

}  // namespace
}  // namespace game
