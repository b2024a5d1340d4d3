/*
 * Runs the story loader against a local HTTP server and checks which videos and bundles it
 * requests, what it stores on the device and how it reports progress and failures. The fixture
 * copies the sample server tree, adds three small videos and boots the game with the server's
 * address; each test then sets the story's video list and launches it. Requests are judged by the
 * server's hit counts and downloads by the files in the data folder. Failures come from two sides,
 * the server's answers and the atomic file writer, and both have to be cleared before a launch
 * that should succeed.
 */
#include "engine/core/Time.h"
#include "engine/io/AtomicFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/AssetManager.h"
#include "game/loader/SceneLoader.h"
#include "game/localization/LanguageManager.h"
#include "tests/game/story/StoryHarness.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace game::storytest {
namespace {

namespace fs = std::filesystem;
using Failure = testsupport::TestHttpServer::Failure;

// The sample server tree over real HTTP, with three story videos beside it.
class LoaderTest : public ::testing::Test {
protected:
    // The order matters: the videos are in the tree before the server starts, and the server is
    // running before the game boots, because the game is given its address.
    void SetUp() override {
        fs::copy(startup_test::GeneratedServerDir(), root_.path() / "server",
                 fs::copy_options::recursive);
        for (const auto& [name, body] : videos_) {
            WriteAll(root_.path() / "server" / "lanternhall" / "Cutscene" / name, body);
        }
        server_ = std::make_unique<testsupport::TestHttpServer>(root_.path() / "server");
        ASSERT_TRUE(server_->IsRunning());
        fs::create_directories(data_.path());
        game_ = BootStory(data_.path(), "map_progress.json", server_->Url(""));
        ASSERT_NE(MapLoader(), nullptr);
    }
    // The injected write failure is held outside the fixture, so it is cleared even when a test
    // stopped halfway. The game goes before the statics are reset, while the server is still there
    // for it.
    void TearDown() override {
        engine::AtomicFile::InjectFailure(engine::AtomicFile::Step::None);
        game_.reset();
        ResetStatics();
    }

    // The story's entry as the test wants it; the bundle is the sample one.
    void UseVideos(std::vector<std::string> names) {
        // The list is replaced as a whole, so after this call the lamplighter entry is the only
        // story the loader knows.
        MapLoader()->cutscenes = {{"lamplighter", "lamplighter", std::move(names)}};
    }
    static std::string VideoPath(const std::string& name) {
        return "/lanternhall/Cutscene/" + name;
    }
    int Hits(const std::string& name) const { return server_->HitCount(VideoPath(name)); }
    int BundleHits() const {
        return server_->HitCount("/lanternhall/Platforms/Android/lamplighter.bundle");
    }
    fs::path Stored(const std::string& name) const { return data_.path() / name; }
    // The bundle counts as ready once its sprite atlas can be found, which comes later than the
    // request that BundleHits counts.
    bool BundleReady() const {
        return GameManager::AssetManager->GetSpriteAtlas("lamplighter") != nullptr;
    }
    float Bar() const { return Map()->sceneLoader->progressImage->fillAmount(); }

    // Each video has its own length and its own character, so comparing bodies shows both a
    // mixed-up file and a shortened one.
    const std::map<std::string, std::string> videos_ = {
        {"v1.m4v", std::string(3000, '1')},
        {"v2.m4v", std::string(5000, '2')},
        {"v3.m4v", std::string(7000, '3')},
    };
    // Members are destroyed in reverse order, so the game and the server go before the folders
    // they use.
    testsupport::TempDir root_;
    testsupport::TempDir data_;
    std::unique_ptr<testsupport::TestHttpServer> server_;
    std::unique_ptr<testsupport::TestGame> game_;
};

TEST_F(LoaderTest, AStoryWithoutVideosAsksForItsBundleAtOnce) {
    UseVideos({});
    StoryLaunch launch("lamplighter");
    // With no videos the index never leaves its starting value of -1.
    EXPECT_EQ(MapLoader()->allVideos, 0);
    EXPECT_EQ(MapLoader()->currentVideo, -1);
    ASSERT_TRUE(Until(
        *game_, [&] { return BundleReady(); }, 2000, "the bundle"));
    EXPECT_EQ(BundleHits(), 1);
    EXPECT_FALSE(Map()->useCutsceneLoaderProgress);
    EXPECT_EQ(launch.errors(), 0);
}

TEST_F(LoaderTest, VideosOnTheDeviceAreNotFetchedAndTheBundleFollowsInTheSameCall) {
    UseVideos({"v1.m4v", "v2.m4v", "v3.m4v"});
    for (const auto& [name, body] : videos_) {
        // The files are in place before the launch, so finding one under the video's name is what
        // spares the request.
        WriteAll(Stored(name), body);
    }
    // No frame is stepped between the launch and the next check. The index must already be 3, one
    // past the last video's index of 2.
    StoryLaunch launch("lamplighter");
    // Every video was passed within the call, so the bundle was asked for in it too.
    EXPECT_EQ(MapLoader()->currentVideo, 3);
    ASSERT_TRUE(Until(
        *game_, [&] { return BundleReady(); }, 2000, "the bundle"));
    for (const auto& [name, body] : videos_) {
        EXPECT_EQ(Hits(name), 0) << name;
    }
}

TEST_F(LoaderTest, ThreeVideosAndTheBundleShareTheFirstHalfOfTheBarInEqualSteps) {
    UseVideos({"v1.m4v", "v2.m4v", "v3.m4v"});
    StoryLaunch launch("lamplighter");
    std::vector<float> bars;
    ASSERT_TRUE(Until(
        *game_,
        [&] {
            // Only changes are recorded, so the list holds the distinct values of the bar in the
            // order they appeared.
            if (bars.empty() || bars.back() != Bar()) {
                bars.push_back(Bar());
            }
            return BundleReady();
        },
        3000, "the bundle after three videos"));
    // The step ends, in order; the bundle's own part (to 0.5) is the map's.
    size_t at = 0;
    // Three videos and the bundle make four equal parts of the first half: 0.5 / 4 = 0.125, so the
    // videos end at 0.125, 0.25 and 0.375.
    for (float step : {0.125f, 0.25f, 0.375f}) {
        // Each search starts where the last one ended, so a step that shows up too early does not
        // count. The small tolerance allows for float rounding.
        auto it = std::find_if(bars.begin() + static_cast<long>(at), bars.end(),
                               [&](float b) { return std::fabs(b - step) < 1e-4f; });
        ASSERT_NE(it, bars.end()) << "no bar at " << step;
        at = static_cast<size_t>(it - bars.begin());
    }
    // The bar must never move backwards, not even between one download and the next.
    EXPECT_TRUE(std::is_sorted(bars.begin(), bars.end()));
    for (const auto& [name, body] : videos_) {
        EXPECT_EQ(Hits(name), 1) << name;
        EXPECT_EQ(startup_test::ReadAll(Stored(name)), body) << name;
    }
}

TEST_F(LoaderTest, ASecondPassFetchesOnlyTheVideoThatFailed) {
    UseVideos({"v1.m4v", "v2.m4v", "v3.m4v"});
    server_->SetFailure(VideoPath("v2.m4v"), Failure::Status500);
    auto first = std::make_unique<StoryLaunch>("lamplighter");
    // Online, the failure is the location's failed download: the map's to retry.
    ASSERT_TRUE(Until(
        *game_, [&] { return first->errors() == 1; }, 2000, "the failure"));
    // The extra frames give a loader that wrongly carried on the time to ask for v3 or the bundle;
    // both counts must stay at 0.
    game_->StepFrames(30);
    EXPECT_TRUE(fs::exists(Stored("v1.m4v")));
    EXPECT_FALSE(fs::exists(Stored("v2.m4v")));
    EXPECT_EQ(Hits("v3.m4v"), 0);
    EXPECT_EQ(BundleHits(), 0);
    EXPECT_FALSE(first->sceneAsked());
    first.reset();

    server_->ClearFailures();
    StoryLaunch second("lamplighter");
    ASSERT_TRUE(Until(
        *game_, [&] { return second.sceneAsked(); }, 3000, "the story scene"));
    // The counts cover both passes: v1 was kept from the first, v2 failed once and was asked for
    // again, and v3 was reached only in the second.
    EXPECT_EQ(Hits("v1.m4v"), 1);
    EXPECT_EQ(Hits("v2.m4v"), 2);
    EXPECT_EQ(Hits("v3.m4v"), 1);
    EXPECT_EQ(second.errors(), 0);
}

// A download cut short, or a write that never completed, leaves no file under
// the video's name, so the next pass fetches it whole.
TEST_F(LoaderTest, AVideoCutShortIsNeverCountedAsStored) {
    // One way to lose a download. With writeFails the server answers normally and it is the write
    // to disk that breaks.
    struct CutCase {
        const char* what;
        Failure served;
        bool writeFails;
    };
    for (const CutCase& c : {CutCase{"the body ends early", Failure::Truncate, false},
                             CutCase{"the connection drops", Failure::Drop, false},
                             CutCase{"the game dies while writing", Failure::None, true}}) {
        SCOPED_TRACE(c.what);
        // The case before this one ended with a complete v1 on the device, which would make the
        // loader skip the download under test.
        fs::remove(Stored("v1.m4v"));
        UseVideos({"v1.m4v"});
        // What a killed writer leaves: a temporary file beside the name.
        WriteAll(data_.path() / ("v1.m4v" + std::string(engine::AtomicFile::kTempMarker) + "1"),
                 "11");
        if (c.served != Failure::None) {
            server_->SetFailure(VideoPath("v1.m4v"), c.served);
        }
        if (c.writeFails) {
            engine::AtomicFile::InjectFailure(engine::AtomicFile::Step::Write);
        }
        {
            // The block ends this launch before the next one starts, so its error count covers the
            // failing pass alone.
            StoryLaunch cut("lamplighter");
            ASSERT_TRUE(Until(
                *game_, [&] { return cut.errors() == 1; }, 2000, "the failure"));
        }
        // Both kinds of failure are cleared whichever was set, so the second pass meets a working
        // server and a working disk.
        engine::AtomicFile::InjectFailure(engine::AtomicFile::Step::None);
        server_->ClearFailures();
        EXPECT_FALSE(fs::exists(Stored("v1.m4v")));

        StoryLaunch again("lamplighter");
        ASSERT_TRUE(Until(
            *game_, [&] { return again.sceneAsked(); }, 3000, "the story scene"));
        // The whole body is compared, so neither a shortened download nor the planted leftover can
        // pass for the video.
        EXPECT_EQ(startup_test::ReadAll(Stored("v1.m4v")), videos_.at("v1.m4v"));
        // The scene load the launch asked for; back to the map for the next case.
        ASSERT_TRUE(Until(
            *game_, [] { return StoryRoot() != nullptr; }, 2000, "the story"));
        // The successful launch leaves the map for the story, and the next case needs a map that
        // has finished starting before it can set its videos.
        engine::Engine::Get().scenes().LoadSceneAsync(Config::MAP_SCENE_ID);
        ASSERT_TRUE(Until(
            *game_, [] { return Map() != nullptr && Map()->startedUp(); }, 2000, "the map"));
    }
}

TEST_F(LoaderTest, AVideoNameThatIsNoPlainFileNameIsNeitherFetchedNorWritten) {
    UseVideos({"../outside.m4v", "a/b.m4v", ".hidden.m4v", "v1.m4v"});
    // A real file lies where the first name would lead from the video folder, so a loader that
    // followed it would succeed and leave a hit or a file behind.
    WriteAll(root_.path() / "server" / "lanternhall" / "outside.m4v", "outside");
    StoryLaunch launch("lamplighter");
    ASSERT_TRUE(Until(
        *game_, [&] { return launch.sceneAsked(); }, 3000, "the story scene"));
    // The path is counted both resolved and as written, since a request could arrive in either
    // form.
    EXPECT_EQ(server_->HitCount("/lanternhall/outside.m4v"), 0);
    EXPECT_EQ(Hits("../outside.m4v"), 0);
    EXPECT_EQ(Hits("a/b.m4v"), 0);
    EXPECT_FALSE(fs::exists(data_.path().parent_path() / "outside.m4v"));
    EXPECT_FALSE(fs::exists(data_.path() / "a"));
    // The bad names are passed over without an error, and the good one after them is still
    // fetched.
    EXPECT_EQ(Hits("v1.m4v"), 1);
    EXPECT_EQ(launch.errors(), 0);
}

TEST_F(LoaderTest, OfflineAFailedVideoWaitsForTheConnectionInsteadOfFailingTheLaunch) {
    UseVideos({"v1.m4v"});
    game_->SetOnline(false);
    auto offline = std::make_unique<StoryLaunch>("lamplighter");
    // After 60 frames there is still no error, although the video has not arrived; online, a
    // failed download does reach the launch as an error.
    game_->StepFrames(60);
    EXPECT_EQ(offline->errors(), 0);
    EXPECT_FALSE(fs::exists(Stored("v1.m4v")));
    offline.reset();
    game_->SetOnline(true);
    StoryLaunch online("lamplighter");
    ASSERT_TRUE(Until(
        *game_, [&] { return online.sceneAsked(); }, 3000, "the story scene"));
    EXPECT_TRUE(fs::exists(Stored("v1.m4v")));
}

// A video the server keeps refusing, launched from the map: tried again after
// pauses that double as bundle requests do, with the loader's "still trying"
// words and the way back after the third failure; the tries go on until the
// player chooses to go back.
TEST_F(LoaderTest, AFailingVideoIsTriedAgainWithGrowingPausesUntilThePlayerGoesBack) {
    UseVideos({"v1.m4v"});
    server_->SetFailure(VideoPath("v1.m4v"), Failure::Status500);
    // This test goes through the map itself instead of a StoryLaunch, so it sets the current
    // location and its sector before the map loads the story.
    GameManager::LocationId = "lamplighter";
    GameManager::SectorId =
        GameManager::ContentManager->GetSectorForLocation(GameManager::MapId, "lamplighter")->id;
    Map()->LoadCutscene("lamplighter");
    std::vector<double> tries;
    // Notes the time at which each new request is first seen. The loop catches up if more than one
    // arrived since the last look.
    auto note = [&] {
        while (static_cast<int>(tries.size()) < Hits("v1.m4v")) {
            tries.push_back(engine::Time::unscaledTime());
        }
    };
    ASSERT_TRUE(Until(
        *game_,
        [&] {
            note();
            return tries.size() >= 5;
        },
        60 * 30, "five tries"));
    // The pause before try i + 1 is at least 2^(i-1) seconds, so five tries are 1, 2, 4 and 8
    // seconds apart. The 0.05 allows for requests being noticed between frames; only the lower
    // bound is checked.
    for (size_t i = 1; i < tries.size(); ++i) {
        EXPECT_GE(tries[i] - tries[i - 1], std::ldexp(1.0, static_cast<int>(i) - 1) - 0.05)
            << "pause before try " << i + 1;
    }
    EXPECT_TRUE(Map()->backToMapButton->gameObject()->activeSelf());
    const engine::Text* words = Map()->sceneLoader->offlineText.Get();
    ASSERT_NE(words, nullptr);
    EXPECT_TRUE(words->gameObject()->activeInHierarchy());
    EXPECT_EQ(words->text(), GameManager::LanguageManager->GetLockit("content_server_unreachable"));
    EXPECT_TRUE(Map()->sceneLoader->loader->activeSelf()) << "the bar stays";

    Map()->BackToMap();
    // Counted after going back, so a request made up to that point is not held against it. By the
    // doubling the next pause would be 16 seconds, so 40 seconds is long enough for a surviving
    // retry to show.
    const int afterBack = Hits("v1.m4v");
    game_->StepSeconds(40.0);
    EXPECT_EQ(Hits("v1.m4v"), afterBack);
    EXPECT_FALSE(fs::exists(Stored("v1.m4v")));
}

TEST_F(LoaderTest, AStoryMissingFromTheListsGoesBackToAFreshMap) {
    LogCapture errors("content error");
    // The old map is still there right after the call, so the wait compares pointers to avoid
    // taking it for the new one.
    MapController* before = Map();
    MapLoader()->LoadResources("no_such_story");
    // Checked before any frame is stepped: the error must be logged within the call, and exactly
    // once.
    EXPECT_EQ(errors.Count("no_such_story"), 1u);
    ASSERT_TRUE(Until(
        *game_, [&] { return Map() != nullptr && Map() != before && Map()->startedUp(); }, 2000,
        "a fresh map"));
}

}  // namespace
}  // namespace game::storytest
