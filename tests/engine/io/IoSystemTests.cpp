/*
 * Runs a whole game object, rather than the io classes alone, to check stored preferences, the
 * cleanup done at startup and the ending of requests. Each test builds its own TestGame, reaches
 * the io layer through game.io() and then looks at the disk or at a request handle. Requests are
 * watched while the game is stepped, so a test starts one, runs frames and only then checks it.
 */
#include "engine/io/Http.h"
#include "engine/io/HttpRequest.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"
#include "engine/io/Reachability.h"
#include "tests/support/TestGame.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(IoSystemTest, PrefsSurviveARestartOfTheGameAndArePausedToDisk) {
    // Declared before the games so that it is destroyed after them; a game never outlives its data
    // folder.
    testsupport::TempDir dir;
    testsupport::TestGame::Options options;
    options.dataDir = dir.path();
    {
        // The inner scope destroys this game before the next one opens the same folder, which
        // makes the second a restart rather than a neighbour.
        testsupport::TestGame game(options);
        game.io().prefs().SetInt("IntroOneTimeKey", 1);
        game.io().prefs().SetString("PlayerLanguageKey", "German");
        game.Pause();
        // A crash after the pause must still find the values on disk.
        engine::Prefs onDisk(dir.path() / engine::Prefs::kFileName);
        // The fallback 0 differs from the stored 1, so a key missing on disk fails here instead of
        // passing by default.
        EXPECT_EQ(onDisk.GetInt("IntroOneTimeKey", 0), 1);
    }
    testsupport::TestGame again(options);
    EXPECT_EQ(again.io().prefs().GetInt("IntroOneTimeKey", 0), 1);
    EXPECT_EQ(again.io().prefs().GetString("PlayerLanguageKey", ""), "German");
}

TEST(IoSystemTest, TemporaryFilesOfInterruptedWritesAreRemovedAtStart) {
    testsupport::TempDir dir;
    auto put = [](const std::filesystem::path& p) {
        // An ofstream does not create folders, so names such as bundles/map_0_3.bundle.tmp-Qw3rty
        // need theirs made first.
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    };
    // What a kill during the atomic writer's steps leaves, and look-alikes that stay.
    const std::vector<std::string> leftovers = {
        "Lanternhall4_Save.dat.tmp-a1B2c3", "TempSave.dat.tmp-zzzzzz", "prefs.json.tmp-000000",
        "bundles/map_0_3.bundle.tmp-Qw3rty", "News/img.png.tmp-abcdef"};
    // The near misses fix the pattern: every leftover has six characters after ".tmp-", while
    // "notes.tmp-" has none and "a.tmp-toolong1" has eight. The other two are finished files lying
    // beside their own leftovers.
    const std::vector<std::string> kept = {"Lanternhall4_Save.dat", "notes.tmp-", "a.tmp-toolong1",
                                           "News/img.png"};
    for (const auto& name : leftovers) {
        put(dir.path() / name);
    }
    for (const auto& name : kept) {
        put(dir.path() / name);
    }
    testsupport::TestGame::Options options;
    options.dataDir = dir.path();
    // No frame is stepped before the checks, so construction alone must do the cleanup.
    testsupport::TestGame game(options);
    for (const auto& name : leftovers) {
        EXPECT_FALSE(std::filesystem::exists(dir.path() / name)) << name;
    }
    for (const auto& name : kept) {
        EXPECT_TRUE(std::filesystem::exists(dir.path() / name)) << name;
    }
}

TEST(IoSystemTest, OfflineRequestsFailFastThroughTheFrameLoop) {
    testsupport::TestGame::Options options;
    options.offline = true;
    testsupport::TestGame game(options);
    auto request = game.io().http().Get("http://127.0.0.1:9/never");
    // Even offline, Get has to hand back a request; the failure shows up later on that handle,
    // which the lambda below dereferences.
    ASSERT_TRUE(request);
    game.RunUntil([&] { return request->IsDone(); }, 3, "offline failure");
    EXPECT_TRUE(request->IsNetworkError());
}

// With work waits on (headless runs), a request started in one frame has ended
// by the next, over http as from a file, however slow the server is; without
// them a slow answer takes as many frames as the machine runs meanwhile.
TEST(IoSystemTest, WorkWaitsEndARequestByTheNextFrameOverHttpAsFromAFile) {
    testsupport::TempDir dir;
    { std::ofstream(dir.path() / "hello.txt") << "hello"; }
    testsupport::TestHttpServer server(dir.path());
    ASSERT_TRUE(server.IsRunning());
    server.SetSlowSeconds(0.3);
    server.SetFailure("/slow.txt", testsupport::TestHttpServer::Failure::Slow);
    std::filesystem::copy_file(dir.path() / "hello.txt", dir.path() / "slow.txt");

    {
        testsupport::TestGame::Options waiting;
        // Must stay above the server's 0.3 second delay, or the slow answer could not arrive
        // within the single step below.
        waiting.workWaitSeconds = 5.0;
        testsupport::TestGame game(waiting);
        for (const std::string& url : {"file://" + (dir.path() / "hello.txt").string(),
                                       server.Url("/hello.txt"), server.Url("/slow.txt")}) {
            SCOPED_TRACE(url);
            auto request = game.io().http().Get(url);
            game.Step();
            EXPECT_TRUE(request->IsDone());
            EXPECT_TRUE(request->Ok()) << request->ErrorMessage();
        }
    }
    testsupport::TestGame racing;
    auto slow = racing.io().http().Get(server.Url("/slow.txt"));
    // Holds only while two frames take less than the 0.3 second delay.
    racing.StepFrames(2);
    EXPECT_FALSE(slow->IsDone());
}

}  // namespace
