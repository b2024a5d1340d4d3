#include "engine/script/PlayScript.h"
#include "engine/script/ScriptRunner.h"
#include "tests/support/StartupHarness.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace startup_test;

TEST(FirstStartScriptTest, TapConsentAndReachTheMap) {
    ResetStatics();
    testsupport::TempDir data;
    engine::PlayScript script;
    std::string error;
    ASSERT_TRUE(engine::PlayScript::Load(
        std::string(LANTERNHALL_TEST_DATA_DIR) + "/scripts/first_start.txt", script, error))
        << error;
    auto game = Boot(LANTERNHALL_DEFAULT_CONTENT_URL, data.path());
    engine::ScriptRunner runner(std::move(script));
    runner.Attach(game->engine());
    game->RunUntil(
        [&] {
            game->io().http().WaitForActivity(1);
            return runner.finished();
        },
        60 * 40, "the script");
    EXPECT_TRUE(runner.finished());
    EXPECT_EQ(runner.exitCode(), 0) << runner.failure();
    runner.Detach();
    game.reset();
    ResetStatics();
}

}  // namespace
}  // namespace game
