/*
 * Runs the debug panel's video test against a local HTTP server. A test may first add files to the
 * server's tree or set a failure; RunTest then boots the game against that server, opens the
 * panel, taps the button and steps until the caller's condition holds. The outcome is read from
 * the captured log, the server's hit counts, the file in the data folder and the player's state.
 */
#include "engine/core/GameObject.h"
#include "engine/video/VideoPlayer.h"
#include "game/tools/CutsceneTest.h"
#include "game/tools/DebugController.h"
#include "tests/game/loader/IntroHarness.h"
#include "tests/game/story/debug/DebugHarness.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace game {
namespace {

namespace fs = std::filesystem;
using namespace startup_test;
using Failure = testsupport::TestHttpServer::Failure;

constexpr const char* kVideoPath = "/lanternhall/Cutscene/cutscene_1.m4v";

// The sample server tree over real HTTP, and the map with the debug panel
// open; the video test starts from its button.
class VideoTestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Served from a temporary copy, so a test can add files without touching the generated
        // tree.
        fs::copy(GeneratedServerDir(), root.path() / "server", fs::copy_options::recursive);
        server = std::make_unique<testsupport::TestHttpServer>(root.path() / "server");
        ASSERT_TRUE(server->IsRunning());
    }
    void TearDown() override {
        // The game goes first, while the server and both temporary folders, which are members,
        // still exist.
        game.reset();
        ResetStatics();
        DebugController::SetEnabled(false);
    }

    // Opens the video test and steps until it has played or given up.
    CutsceneTest* RunTest(const std::function<bool(CutsceneTest&)>& done,
                          const std::string& videoTestUrl = {}) {
        game = debugtest::BootToMapWithTools(data.path(), server->Url(""), videoTestUrl);
        engine::GameObject::FindObjectOfType<DebugController>()->TogglePanel();
        game->Step();
        introtest::TapOn(*game, engine::GameObject::Find("CutsceneTestButton"));
        auto* test = engine::GameObject::FindObjectOfType<CutsceneTest>();
        // A fatal assertion cannot be used in a function that returns a value, so a missing
        // component is only recorded here and callers must check the result for null.
        EXPECT_NE(test, nullptr);
        if (test != nullptr) {
            EXPECT_TRUE(Until(
                *game, [&] { return done(*test); }, 600, "the video test"));
        }
        return test;
    }
    // The stored name is fixed: a video fetched as clip.m4v ends up here as cutscene_1.m4v too.
    fs::path Stored() const { return data.path() / "cutscene_1.m4v"; }
    std::string OnServer() const {
        // The leading slash is cut off because joining an absolute path would replace the root
        // instead of extending it.
        return ReadAll(root.path() / "server" / std::string(kVideoPath).substr(1));
    }

    testsupport::TempDir root;
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestHttpServer> server;
    std::unique_ptr<testsupport::TestGame> game;
    debugtest::LogCapture log;
};

TEST_F(VideoTestTest, DownloadsTheTestVideoFromTheContentServersCutsceneFolderAndPlaysIt) {
    const std::string url = server->Url(kVideoPath);
    // Two empty strings would also compare equal, so the stored-file check below needs the
    // server's file to have bytes.
    EXPECT_FALSE(OnServer().empty());
    CutsceneTest* test =
        RunTest([](CutsceneTest& t) { return t.videoPlayer && t.videoPlayer->isPlaying(); });
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(CutsceneTest::VideoUrl(), url);
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Download " + url + " completed!"));
    EXPECT_EQ(server->HitCount(kVideoPath), 1);
    // Compared inside EXPECT_TRUE so that a mismatch does not print the whole video.
    EXPECT_TRUE(ReadAll(Stored()) == OnServer()) << "the stored video is not the server's";
    EXPECT_EQ(test->videoPlayer->url(), Stored().string());

    // Its cross ends it.
    introtest::TapOn(*game, engine::GameObject::Find("CutsceneTestCloseButton"));
    game->Step();
    // Looked up afresh, since the pointer held in test may no longer be valid after the close.
    EXPECT_EQ(engine::GameObject::FindObjectOfType<CutsceneTest>(), nullptr);
}

TEST_F(VideoTestTest, AMissingVideoIsLoggedAsNotFoundAndNothingIsStoredOrPlayed) {
    // Set before RunTest, because the request is made while it runs.
    server->SetFailure(kVideoPath, Failure::Status404);
    const std::string url = server->Url(kVideoPath);
    CutsceneTest* test = RunTest([&](CutsceneTest&) {
        return log.Has(engine::LogLevel::Error, "File " + url + " not found!");
    });
    ASSERT_NE(test, nullptr);
    // The capture is a member and listens from before the boot, so this covers the startup lines
    // as well.
    EXPECT_FALSE(log.HasAny("completed!"));
    EXPECT_FALSE(fs::exists(Stored()));
    EXPECT_FALSE(test->videoPlayer->isPlaying());
}

TEST_F(VideoTestTest, TheAddressIsASettingAndAPlayerErrorNamesItsSource) {
    // Elsewhere on the server, bytes that are no video.
    fs::create_directories(root.path() / "server" / "elsewhere");
    WriteAll(root.path() / "server" / "elsewhere" / "clip.m4v", std::string(4096, 'x'));
    CutsceneTest* test = RunTest(
        [&](CutsceneTest&) { return log.Has(engine::LogLevel::Error, "Source: CutsceneTest | "); },
        server->Url("/elsewhere/clip.m4v"));
    ASSERT_NE(test, nullptr);
    // No hit here shows that the setting replaces the default address rather than being tried
    // after it.
    EXPECT_EQ(server->HitCount(kVideoPath), 0);
    EXPECT_EQ(server->HitCount("/elsewhere/clip.m4v"), 1);
    // The download itself succeeds and is kept; only playing the bytes fails.
    EXPECT_TRUE(ReadAll(Stored()) == std::string(4096, 'x'));
    EXPECT_FALSE(test->videoPlayer->isPlaying());
}

}  // namespace
}  // namespace game
