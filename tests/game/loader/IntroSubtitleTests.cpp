/*
 * Boots the game at its intro and checks which subtitle is on screen as the video plays, along
 * with the clock format and the JSON reading behind it. Launch starts a game with a given
 * language, data directory and optional asset root, and it has to run before the other helpers
 * because it sets the game and intro they read. RunToVideo then waits for playback and Shown reads
 * the label. TimingsTest builds on this by pausing the video and running the subtitle routine over
 * entries of its own. The data directory decides between a first launch and a later one, since the
 * played mark is kept there.
 */
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/loader/Intro.h"
#include "game/loader/VideoTimings.h"
#include "tests/game/loader/IntroHarness.h"
#include "tests/support/StartupHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game {
namespace {

namespace fs = std::filesystem;
using namespace startup_test;

// Expected on the label one frame after the video starts. The comparison is on the whole text, so
// a reworded first subtitle in the assets has to be changed here too.
constexpr const char* kEnglishFirst = "Lanternhall, the town by the sea, has gone dark.";
constexpr const char* kGermanFirst = "Lanternhall, die Stadt am Meer, liegt im Dunkeln.";

// Subtitle times are matched as text, so the zero padding matters: 65 is one minute and five
// seconds and must read 01:05, while 599 and 600 straddle the step to two-digit minutes.
TEST(IntroClockTest, FormatsWholeSecondsAsMinutesAndSeconds) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "00:00"}, {9, "00:09"}, {65, "01:05"}, {599, "09:59"}, {600, "10:00"}, {3599, "59:59"},
    };
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(Intro::GetFormattedTime(seconds), text) << seconds;
    }
}

TEST(VideoTimingsTest, MissingFieldsKeepTheirDefaultsAndTheMarkIsDropped) {
    // The three leading bytes are the UTF-8 byte order mark. The hex escape ends at the brace
    // because that is no hex digit.
    auto timings = VideoTimings::FromJson(
        "\xEF\xBB\xBF{\"Timings\": [{\"Text\": \"a\", \"Begin\": \"00:01\"}, {\"End\": 5}, 3]}");
    // All three array elements count, the bad ones included, so the positions of the entries stay
    // as they are in the text.
    ASSERT_TRUE(timings.has_value());
    EXPECT_EQ(timings->LanguageId, "");
    ASSERT_EQ(timings->Timings.size(), 3u);
    EXPECT_EQ(timings->Timings[0].Text, "a");
    EXPECT_EQ(timings->Timings[0].Begin, "00:01");
    EXPECT_EQ(timings->Timings[0].End, "");
    // A mistyped field and an entry that is no object read as empty entries.
    EXPECT_EQ(timings->Timings[1].End, "");
    EXPECT_EQ(timings->Timings[2].Text, "");
    EXPECT_TRUE(VideoTimings::FromJson("{}")->Timings.empty());

    // A bad entry is tolerated, but a root that is an array or a text that breaks off yields no
    // value at all and fills the message.
    std::string error;
    EXPECT_FALSE(VideoTimings::FromJson("[1, 2]", &error).has_value());
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(VideoTimings::FromJson("{\"Timings\": [", &error).has_value());
}

// A first launch booted as the app does, the device's language set before the
// intro's first frame.
class IntroTest : public ::testing::Test {
protected:
    void SetUp() override { ResetStatics(); }
    // The game is destroyed before the statics are reset, the same order Launch uses between two
    // games.
    void TearDown() override {
        game.reset();
        ResetStatics();
    }

    // Replaces any running game with a new one. Passing the same data directory again gives a
    // second launch that finds the stored prefs, and a new directory gives a first launch.
    // Language and asset root are set after Boot but before a test steps a frame. It returns void
    // because ASSERT_NE requires that.
    void Launch(const std::string& languageCode, const fs::path& dataDir,
                const fs::path& assets = {}) {
        game.reset();
        ResetStatics();
        game = Boot(LANTERNHALL_DEFAULT_CONTENT_URL, dataDir);
        game->platform()->device().SetLanguageOverride(languageCode);
        // An empty path keeps the asset root that Boot chose.
        if (!assets.empty()) {
            game->io().resources().SetRoot(assets);
        }
        // A plain pointer into the booted scene, replaced by the next Launch. A test that goes on
        // into the loader scene holds an engine::Ref instead.
        intro = engine::GameObject::FindObjectOfType<Intro>();
        ASSERT_NE(intro, nullptr);
    }
    engine::VideoPlayer* Player() const { return intro->introVideoPlayer.Get(); }
    void RunToVideo() {
        ASSERT_TRUE(Until(
            *game, [&] { return Player()->isPlaying(); }, 60, "the intro video"));
    }
    // The subtitle on screen; nothing while the label is hidden.
    std::optional<std::string> Shown() const {
        engine::Text* label = intro->languageText.Get();
        // activeInHierarchy also counts a hidden parent. A visible label with no text gives an
        // empty string, which differs from nullopt.
        if (label == nullptr || !label->gameObject()->activeInHierarchy()) {
            return std::nullopt;
        }
        return label->text();
    }

    // Declared before the game so that it is destroyed after it, as members go in reverse order.
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    Intro* intro = nullptr;
};

TEST_F(IntroTest, SubtitlesAreInTheDevicesLanguage) {
    struct Case {
        const char* code;
        // nullopt means that no subtitle shows and that no subtitle routine runs.
        std::optional<std::string> first;
    };
    // French has no lockit record; an undetermined language counts as English.
    const std::vector<Case> cases = {
        {"de", kGermanFirst}, {"en", kEnglishFirst}, {"fr", std::nullopt}, {"xx", kEnglishFirst}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Each case needs its own directory: with a shared one the second case would find the
        // intro marked as played and skip the video.
        testsupport::TempDir fresh;
        Launch(c.code, fresh.path());
        RunToVideo();
        game->Step();
        EXPECT_EQ(Shown(), c.first);
        EXPECT_EQ(intro->timingsRoutine.IsRunning(), c.first.has_value());
        if (!c.first) {
            // Looks again well into the video, so a subtitle that merely starts late would be
            // caught as well.
            game->StepSeconds(2.5);
            EXPECT_EQ(Shown(), std::nullopt);
        }
    }
}

TEST_F(IntroTest, ALanguageWithARecordButNoFileFallsBackToEnglishAndWithNeitherShowsNone) {
    // The built-in assets the intro needs, with French added to the lockits.
    const fs::path built = engine::IoSystem::DefaultAssetDir();
    // A separate asset root lets the test decide which timing files exist without touching the
    // built-in ones.
    testsupport::TempDir assets;
    fs::create_directories(assets.path() / "Language");
    fs::copy(built / "Video", assets.path() / "Video", fs::copy_options::recursive);
    fs::copy(built / "Fonts", assets.path() / "Fonts", fs::copy_options::recursive);
    auto lockits = nlohmann::ordered_json::parse(ReadAll(built / "Language" / "Lockits.json"));
    // A copy of the first record with its rows, so French counts as a known language and its
    // timing file is the one thing it lacks.
    nlohmann::ordered_json french = lockits["db"][0];
    french["languageId"] = "fr";
    french["languageName"] = "French";
    french["languageExportName"] = "French";
    lockits["db"].push_back(french);
    WriteAll(assets.path() / "Language" / "Lockits.json", lockits.dump());
    fs::copy(built / "Language" / "GermanTimings.json",
             assets.path() / "Language" / "GermanTimings.json");

    // Without an English file either, neither French nor German falls back.
    Launch("fr", data.path(), assets.path());
    RunToVideo();
    game->StepSeconds(1.5);
    EXPECT_EQ(Shown(), std::nullopt);

    fs::copy(built / "Language" / "EnglishTimings.json",
             assets.path() / "Language" / "EnglishTimings.json");
    // A new data directory, because the launch above used up the first play of the other one.
    testsupport::TempDir fresh;
    Launch("fr", fresh.path(), assets.path());
    RunToVideo();
    game->Step();
    EXPECT_EQ(Shown(), kEnglishFirst);
}

// The subtitle routine over entries of the test's own, against a video held
// at its start so it never ends.
class TimingsTest : public IntroTest {
protected:
    // What the label shows at each half second from 0.5 to `seconds` - 0.5;
    // `continuous` is false when it was hidden in any frame between `from`
    // and `to` seconds.
    std::vector<std::optional<std::string>> Play(std::vector<VideoTimingData> entries, int seconds,
                                                 double from = -1, double to = -1,
                                                 bool* continuous = nullptr) {
        Launch("en", data.path());
        RunToVideo();
        // Pausing holds the video at its start while the game's frames go on, so the routine's
        // clock advances without the video's end closing the intro.
        Player()->Pause();
        // The intro's own routine has to stop first, or two routines would write to the same
        // label. Stopping it may leave its last subtitle up, so the label is hidden as well.
        intro->StopRoutine(intro->timingsRoutine);
        intro->languageText->gameObject()->SetActive(false);
        VideoTimings timings;
        timings.Timings = std::move(entries);
        // The handle goes back into the intro's own field, where the intro keeps the routine it
        // started itself.
        intro->timingsRoutine = intro->StartRoutine(intro->StartTimings(std::move(timings)));
        std::vector<std::optional<std::string>> out;
        const int framesPerSecond = 60;
        for (int frame = 1; frame <= seconds * framesPerSecond; ++frame) {
            game->Step();
            const double t = static_cast<double>(frame) / framesPerSecond;
            // Both bounds are exclusive, and the default of -1 for each matches no frame. The flag
            // is only ever cleared, so the caller has to start it as true.
            if (continuous != nullptr && t > from && t < to && !Shown()) {
                *continuous = false;
            }
            // True at frames 30, 90, 150 and so on, which is 0.5, 1.5 and 2.5 seconds. Sampling
            // mid-second stays clear of the whole seconds at which entries change, and gives one
            // sample per second played.
            if (frame % framesPerSecond == framesPerSecond / 2) {
                out.push_back(Shown());
            }
        }
        return out;
    }
    static VideoTimingData Entry(const char* text, const char* begin, const char* end) {
        return {text, begin, end};
    }
};

const std::optional<std::string> kHidden = std::nullopt;

TEST_F(TimingsTest, AnEntryBeginningWhereThePreviousEndsTakesOverInTheSameSecond) {
    bool continuous = true;
    auto shown = Play({Entry("first", "00:03", "00:06"), Entry("second", "00:06", "00:09")}, 10,
                      3.5, 8.5, &continuous);
    // Index n is the sample at n + 0.5 seconds: "first" at 3.5 to 5.5, "second" at 6.5 to 8.5,
    // hidden at 9.5. The samples would miss a short gap at second 6, which is why the flag watches
    // each frame.
    const std::vector<std::optional<std::string>> expected = {kHidden,  kHidden, kHidden,  "first",
                                                              "first",  "first", "second", "second",
                                                              "second", kHidden};
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(continuous) << "the label was hidden between the two entries";
}

TEST_F(TimingsTest, AnEntryThatBeginsWhereItEndsStaysUntilAnotherEntryEnds) {
    auto shown =
        Play({Entry("at two", "00:02", "00:02"), Entry("one to four", "00:01", "00:04")}, 6);
    // At second 2 the entry "at two" replaces the other, and its own end in that same second does
    // not hide it. The end of "one to four" at second 4 then hides the label, although another
    // entry's text is on it.
    const std::vector<std::optional<std::string>> expected = {kHidden,  "one to four", "at two",
                                                              "at two", kHidden,       kHidden};
    EXPECT_EQ(shown, expected);
}

TEST_F(TimingsTest, TimesNotWrittenAsTheClockWritesThemNeverMatch) {
    // The first entry of a second wins; none of the misspelt ones ever shows,
    // and a misspelt end never hides.
    auto shown = Play(
        {
            Entry("short minutes", "0:01", "00:02"),
            Entry("short seconds", "00:1", "00:02"),
            Entry("padded", " 00:01", "00:02"),
            Entry("bare seconds", "1", "00:02"),
            Entry("sixty", "00:60", "01:05"),
            Entry("kept", "00:02", "0:04"),
        },
        6);
    // The first four entries end at 00:02, the second in which "kept" begins, and must not take it
    // down. Its own end, 0:04, is not the clock's 00:04, so it is still up at 5.5 seconds.
    const std::vector<std::optional<std::string>> expected = {kHidden, kHidden, "kept",
                                                              "kept",  "kept",  "kept"};
    EXPECT_EQ(shown, expected);
}

TEST_F(IntroTest, TheSecondLaunchGoesStraightToTheLoaderWithoutTheVideo) {
    Launch("en", data.path());
    game->Step();
    // The mark is stored within the first frame, not at the video's end, so a launch broken off
    // early counts too.
    ASSERT_TRUE(game->io().prefs().HasKey(Intro::IntroOneTimeKey));

    Launch("en", data.path());
    int starts = 0;
    engine::Subscription started =
        Player()->started.Subscribe([&](engine::VideoPlayer&) { ++starts; });
    std::vector<int> loads;
    engine::Subscription loaded = game->engine().scenes().sceneLoaded.Subscribe(
        [&](int index, engine::LoadSceneMode) { loads.push_back(index); });
    engine::Ref<engine::AudioSource> audio(intro->introAudioSource.Get());
    game->Step();
    ASSERT_TRUE(audio);
    EXPECT_FALSE(intro->played());
    // Read before the loader scene takes over, while the audio source is known to exist.
    const float volume = audio->volume();
    ASSERT_TRUE(Until(
        *game, [&] { return game->engine().scenes().activeSceneIndex() == Config::MAIN_SCENE_ID; },
        5, "the loader scene"));
    EXPECT_FLOAT_EQ(volume, 0.0f);
    EXPECT_EQ(starts, 0);
    // Comparing the whole list also rules out a second load and a detour through another scene.
    EXPECT_EQ(loads, std::vector<int>{Config::MAIN_SCENE_ID});
}

TEST_F(IntroTest, SkippingMidVideoStopsTheSubtitlesAndTheVideoAndLoadsTheLoaderOnce) {
    Launch("en", data.path());
    RunToVideo();
    game->StepSeconds(1.2);
    ASSERT_TRUE(intro->timingsRoutine.IsRunning());
    ASSERT_TRUE(Player()->isPlaying());
    int loads = 0;
    // The comparison adds 1 for the loader scene and 0 for another one.
    engine::Subscription loaded = game->engine().scenes().sceneLoaded.Subscribe(
        [&](int index, engine::LoadSceneMode) { loads += index == Config::MAIN_SCENE_ID; });
    // Kept to look at after the tap, while the scene may already be going.
    engine::Ref<Intro> kept(intro);
    engine::VideoPlayer* player = Player();
    // A copy of the handle, so the routine can be asked about after the tap without going through
    // the intro.
    const engine::RoutineHandle routine = intro->timingsRoutine;

    introtest::TapOn(*game, intro->buttonCloseImage->gameObject());
    EXPECT_FALSE(routine.IsRunning());
    // The Ref turns false once the intro is destroyed, and the player is not touched in that case.
    if (kept) {
        EXPECT_FALSE(player->isPlaying());
        // The video's end arriving after the skip changes nothing.
        kept->EndReached(*player);
    }
    ASSERT_TRUE(Until(
        *game, [&] { return game->engine().scenes().activeSceneIndex() == Config::MAIN_SCENE_ID; },
        30, "the loader scene"));
    // Leaves time for a second load to show up, should the tap and the video's end each have asked
    // for one.
    game->StepSeconds(1.0);
    EXPECT_EQ(loads, 1);
}

}  // namespace
}  // namespace game
