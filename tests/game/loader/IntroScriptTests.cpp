#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlatformServices.h"
#include "engine/script/PlayScript.h"
#include "engine/script/ScriptRunner.h"
#include "tests/support/PlayScript.h"
#include "tests/support/StartupHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace game {
namespace {

using namespace startup_test;

std::string ScriptPath(const char* name) {
    return std::string(LANTERNHALL_TEST_DATA_DIR) + "/scripts/" + name;
}

// The first launch's play script on a device whose system language is German.
TEST(IntroScriptTest, AGermanDeviceSeesTheGermanSubtitlesDuringTheIntro) {
    ResetStatics();
    testsupport::TempDir data;
    engine::PlayScript script;
    std::string error;
    ASSERT_TRUE(engine::PlayScript::Load(ScriptPath("intro_subtitles.txt"), script, error))
        << error;
    auto game = Boot(LANTERNHALL_DEFAULT_CONTENT_URL, data.path());
    game->platform()->device().SetLanguageOverride("de");
    engine::ScriptRunner runner(std::move(script));
    runner.Attach(game->engine());
    game->RunUntil(
        [&] {
            game->io().http().WaitForActivity(1);
            return runner.finished();
        },
        60 * 20, "the script");
    EXPECT_TRUE(runner.finished());
    EXPECT_EQ(runner.exitCode(), 0) << runner.failure();
    runner.Detach();
    game.reset();
    ResetStatics();
}

// The game as its binary runs it: the map, the settings window, the intro
// replayed over the map, its screenshot, and the cross that closes it.
TEST(IntroScriptTest, TheSettingsReplayTheIntroOverTheMapUntilItsCrossIsTapped) {
    ResetStatics();
    testsupport::TempDir data;
    const testsupport::ScriptRun run =
        testsupport::PlayScript(data.path(), "map_intro.txt", {"map_intro.png"});
    EXPECT_EQ(run.exitCode, 0);
    const std::filesystem::path& shot = run.shots.at(0);

    testsupport::ExpectScreenshot(shot);
    ResetStatics();
}

// The binary's first launch: the subtitle under the video's own title, on
// screen and whole, then Skip.
TEST(IntroScriptTest, TheFirstLaunchShowsItsSubtitleBelowTheVideosTitle) {
    ResetStatics();
    testsupport::TempDir data;
    const testsupport::ScriptRun run =
        testsupport::PlayScript(data.path(), "intro_first_launch.txt", {"intro_subtitle.png"});
    EXPECT_EQ(run.exitCode, 0);
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    ResetStatics();
}

}  // namespace
}  // namespace game
