/*
 * Downloads a picture from an HTTP server inside the test and checks which share requests the
 * platform recorded and what lies in the data folder. The fixture puts the picture in the served
 * folder, points the static content address and web site at test values, then starts an online run
 * whose game object owns the component. The tests run the download routine to its end before they
 * compare the recorded requests and the saved file.
 */
#include "game/services/ShareSheetTest.h"

#include "engine/platform/LocalShareSheet.h"
#include "game/core/Config.h"
#include "tests/game/services/OnlineTestWorld.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace game {
namespace {

using onlinetest::OnlineRun;
using Failure = testsupport::TestHttpServer::Failure;

constexpr const char* kPicturePath = "/lanternhall/post-5.jpg";

// A file that cannot be opened gives an empty string, so a missing picture shows up as a mismatch
// and not as an error of its own.
std::string Read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ShareSheetTestTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(content.path() / "lanternhall");
        // The temporary stream closes at the end of this statement, so the picture is complete on
        // disk before the server starts.
        std::ofstream(content.path() / "lanternhall" / "post-5.jpg", std::ios::binary) << picture;
        server = std::make_unique<testsupport::TestHttpServer>(content.path());
        ASSERT_TRUE(server->IsRunning());
        Config::SetContentBaseUrl(server->Url(""));
        ShareSheetTest::SetWebSite("https://lanternhall.test/");
        run = std::make_unique<OnlineRun>(data.path());
        share = run->go->AddComponent<ShareSheetTest>();
    }
    void TearDown() override {
        // The run ends before the static addresses go back to their usual values; left as they
        // were, they would carry over into later tests.
        run.reset();
        Config::SetContentBaseUrl(Config::DefaultContentBaseUrl());
        ShareSheetTest::SetWebSite("https://www.lanternhall.example");
    }

    const std::vector<engine::ShareRequest>& Shared() { return run->platform->share().requests(); }
    std::filesystem::path Saved() const { return data.path() / "post-5.jpg"; }
    // Runs the routine to its end.
    void DownloadAndShare() {
        engine::RoutineHandle h = share->StartRoutine(share->DownloadAndShare());
        ASSERT_TRUE(run->Pump([&] { return !h.IsRunning(); }));
        run->game->Step();
    }

    const std::string picture = std::string("\xFF\xD8\xFF\xE0", 4) + std::string(3000, 'j');
    testsupport::TempDir content;
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestHttpServer> server;
    std::unique_ptr<OnlineRun> run;
    // Belongs to the game object in run and is dangling once run is reset.
    ShareSheetTest* share = nullptr;
};

TEST_F(ShareSheetTestTest, TestSharesTheSitesTestPage) {
    share->Test();
    ASSERT_EQ(Shared().size(), 1u);
    const engine::ShareRequest& r = Shared()[0];
    EXPECT_EQ(r.subject, "https://lanternhall.test/test.html");
    EXPECT_EQ(r.text, r.subject);
    EXPECT_EQ(r.title, r.subject);
    EXPECT_TRUE(r.filePath.empty());
}

TEST_F(ShareSheetTestTest, ACompletePictureIsSavedAndSharedWithItsCaption) {
    DownloadAndShare();
    EXPECT_EQ(Read(Saved()), picture);
    ASSERT_EQ(Shared().size(), 1u);
    const engine::ShareRequest& r = Shared()[0];
    EXPECT_EQ(std::filesystem::path(r.filePath), Saved());
    EXPECT_EQ(r.subject, "SUBJECT - https://lanternhall.test/post-5.php#post");
    EXPECT_EQ(r.text, "TEXT - https://lanternhall.test/post-5.php#post");
    EXPECT_EQ(r.title, "TITLE - https://lanternhall.test/post-5.php#post");
}

// Whatever arrived of a failed download is neither written nor shared, and the
// picture from an earlier share stays as it was.
TEST_F(ShareSheetTestTest, AFailedDownloadSharesNothingAndKeepsTheOldPicture) {
    const std::string old = "the picture shared last time";
    std::ofstream(Saved(), std::ios::binary) << old;
    for (Failure f : {Failure::Status500, Failure::Status404, Failure::Drop, Failure::Truncate}) {
        // The request list is not cleared between rounds, so it has to stay empty through all four
        // failures.
        server->SetFailure(kPicturePath, f);
        DownloadAndShare();
        EXPECT_TRUE(Shared().empty()) << static_cast<int>(f);
        EXPECT_EQ(Read(Saved()), old) << static_cast<int>(f);
    }
    run->game->SetOnline(false);
    DownloadAndShare();
    EXPECT_TRUE(Shared().empty()) << "offline";
    EXPECT_EQ(Read(Saved()), old);
}

}  // namespace
}  // namespace game
