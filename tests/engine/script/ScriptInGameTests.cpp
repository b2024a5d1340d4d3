/*
 * Runs play scripts against the booted game and checks what their failure messages say. Both
 * scripts are written to fail: FailureOf expects exit code 1 and returns the runner's message, in
 * which the test looks for the failing step and the top window. Statics are reset before and after
 * each run, so the second run starts as fresh as the first.
 */
#include "engine/script/PlayScript.h"
#include "engine/script/ScriptRunner.h"
#include "tests/support/StartupHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

using namespace startup_test;

// Plays a script against a fresh game booted as the app does.
std::string FailureOf(const std::string& text) {
    ResetStatics();
    testsupport::TempDir data;
    engine::PlayScript script;
    std::string error;
    EXPECT_TRUE(engine::PlayScript::Parse(text, "in_game", script, error)) << error;
    auto game = Boot(LANTERNHALL_DEFAULT_CONTENT_URL, data.path());
    engine::ScriptRunner runner(std::move(script));
    runner.Attach(game->engine());
    game->RunUntil(
        [&] {
            game->io().http().WaitForActivity(1);
            return runner.finished();
        },
        60 * 40, "the script");
    EXPECT_EQ(runner.exitCode(), 1);
    std::string failure = runner.failure();
    // The runner lets go of the engine while the game that owns it still exists; the reset below
    // destroys both.
    runner.Detach();
    game.reset();
    ResetStatics();
    return failure;
}

TEST(ScriptInGameTest, AFailureNamesTheWindowOnTopOfTheStack) {
    const std::string toTheMap = "wait 7\ntap-name Accept\nexpect-scene 2\nwait 3\n";
    std::string failure = FailureOf(toTheMap + "tap-name PlayButton\n");
    EXPECT_NE(failure.find("in_game:5: tap-name PlayButton"), std::string::npos) << failure;
    EXPECT_NE(failure.find("top window: SkipTutorialWindow (game::SkipTutorialWindow)"),
              std::string::npos)
        << failure;

    // The daily gifts open after the skip; the player closes them.
    failure = FailureOf(toTheMap +
                        "tap-name NoButton\nwait 1\ntap-name TopPanelCloseButton\nwait 1\n"
                        "expect-text Nowhere\n");
    EXPECT_NE(failure.find("top window: none"), std::string::npos) << failure;
}

}  // namespace
}  // namespace game
