/*
 * Plays recorded scripts against the game from its first frame and checks that they end well. One
 * test runs a script with waits for network activity, while PlayFirstStart steps plain frames and
 * notes the frame at which each scene became active. Those notes are compared between a run from
 * files, one over HTTP and one over slowed HTTP, so download speed must not show in frame counts.
 * The last test plants a damaged save before the game starts and compares screenshots and the kept
 * copy. Tests that boot a game in process reset the static state before and after, because the
 * game's managers are reached through statics.
 */
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtil.h"
#include "engine/script/PlayScript.h"
#include "engine/script/ScriptRunner.h"
#include "tests/game/save/SaveTestWorld.h"
#include "tests/support/PlayScript.h"
#include "tests/support/StartupHarness.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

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
    // Each check first gives the HTTP side a chance to make progress, so that frames don't run out
    // while a download is pending. The limit is 60 * 40 = 2400 frames.
    game->RunUntil(
        [&] {
            game->io().http().WaitForActivity(1);
            return runner.finished();
        },
        60 * 40, "the script");
    EXPECT_TRUE(runner.finished());
    EXPECT_EQ(runner.exitCode(), 0) << runner.failure();
    // The runner is hooked to the engine that the game owns, so it lets go before the game is
    // destroyed.
    runner.Detach();
    game.reset();
    ResetStatics();
}

// What a headless run of the first-start script sees, frame by frame: the frame
// each scene started and the frame the script ended.
struct ScriptRun {
    bool passed = false;
    std::string failure;
    std::vector<std::pair<int, uint64_t>> sceneStarts;
    uint64_t endFrame = 0;
};

ScriptRun PlayFirstStart(const std::string& contentUrl) {
    ResetStatics();
    testsupport::TempDir data;
    engine::PlayScript script;
    std::string error;
    // EXPECT is used because ASSERT can only return from a void function. A script that fails to
    // load is reported here and the run still goes on.
    EXPECT_TRUE(engine::PlayScript::Load(
        std::string(LANTERNHALL_TEST_DATA_DIR) + "/scripts/first_start.txt", script, error))
        << error;
    testsupport::TestGame::Options o;
    o.boot = true;
    o.contentUrl = contentUrl;
    o.dataDir = data.path();
    o.workWaitSeconds = 5.0;
    auto game = std::make_unique<testsupport::TestGame>(o);
    engine::ScriptRunner runner(std::move(script));
    runner.Attach(game->engine());
    ScriptRun run;
    // No scene has index -1, so the scene seen after the first step is recorded too.
    int scene = -1;
    // Plain frames, as the headless app steps them: no waiting between them.
    for (int i = 0; i < 60 * 40 && !runner.finished(); ++i) {
        game->Step();
        int now = game->engine().scenes().activeSceneIndex();
        if (now != scene) {
            scene = now;
            run.sceneStarts.emplace_back(now, game->engine().time().frameCount);
        }
    }
    // Running out of the 2400 frames counts as a failure as well, because the runner must have
    // finished besides having exit code 0.
    run.passed = runner.finished() && runner.exitCode() == 0;
    run.failure = runner.failure();
    run.endFrame = game->engine().time().frameCount;
    runner.Detach();
    game.reset();
    ResetStatics();
    return run;
}

// The project's own first-start script over a real HTTP server, a slow one even,
// sees the same scenes at the same frames as from the files.
TEST(FirstStartScriptTest, OverHttpTheSameScenesComeAtTheSameFramesAsFromFiles) {
    // The run from files is the yardstick for both HTTP runs, so the test ends here if it fails.
    ScriptRun files = PlayFirstStart(LANTERNHALL_DEFAULT_CONTENT_URL);
    ASSERT_TRUE(files.passed) << files.failure;

    testsupport::TestHttpServer server(GeneratedServerDir());
    ASSERT_TRUE(server.IsRunning());
    ScriptRun http = PlayFirstStart(server.Url(""));
    EXPECT_TRUE(http.passed) << http.failure;
    EXPECT_EQ(http.sceneStarts, files.sceneStarts);
    EXPECT_EQ(http.endFrame, files.endFrame);

    // Both the content bundle and the first map bundle are delayed, yet the scene frames and the
    // end frame must equal those of the undelayed run.
    server.SetSlowSeconds(0.2);
    server.SetFailure("/lanternhall/Platforms/Android/content.bundle",
                      testsupport::TestHttpServer::Failure::Slow);
    server.SetFailure("/lanternhall/Platforms/Android/map_0.bundle",
                      testsupport::TestHttpServer::Failure::Slow);
    ScriptRun slow = PlayFirstStart(server.Url(""));
    EXPECT_TRUE(slow.passed) << slow.failure;
    EXPECT_EQ(slow.sceneStarts, files.sceneStarts);
    EXPECT_EQ(slow.endFrame, files.endFrame);
}

// The built game with a save that lost its resources: the loader's notice,
// then consent and the new game's map.
TEST(FirstStartScriptTest, ADamagedSaveIsNamedAndANewGameStarts) {
    ResetStatics();
    testsupport::TempDir data;
    // The save has to lie in the folder that the script run will use, and it has to be there
    // before that run starts.
    const std::filesystem::path dataDir = testsupport::ScriptDataDir(data.path());
    std::filesystem::create_directories(dataDir);
    nlohmann::ordered_json record = savetest::CompleteRecordJson();
    record.erase("resourceData");
    const engine::Bytes file = savetest::SealedRecord(record);
    ASSERT_TRUE(engine::AtomicFile::Write(dataDir / std::string(PlayerManager::SaveFileName),
                                          engine::ByteView(file)));
    const testsupport::ScriptRun run =
        testsupport::PlayScript(data.path(), "damaged_save.txt", {"damaged_save.png"});
    EXPECT_EQ(run.exitCode, 0);
    for (const auto& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
    // Exactly one copy must exist, and it must hold the damaged bytes unchanged, so nothing of the
    // player's old save is lost.
    int copies = 0;
    for (const auto& e : std::filesystem::directory_iterator(dataDir)) {
        if (e.path().filename().string().find(".corrupt-") != std::string::npos) {
            ++copies;
            EXPECT_EQ(engine::FileUtil::ReadBytes(e.path()).bytes, file);
        }
    }
    EXPECT_EQ(copies, 1);
    ResetStatics();
}

}  // namespace
}  // namespace game
