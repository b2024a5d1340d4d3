/*
 * These tests write short grey clips, play them through VideoPlayer and check events, timing,
 * pixels and sound. Each clip has five frames at 10 per second, and the grey level tells which
 * frame is on show. A player is given a source, then Prepare or Play, and the game is stepped for
 * preparation to finish; Events records what was raised and on which frame. VideoFixture runs its
 * tests once per backend, while the other tests use a decoder directly or rely on the "ffmpeg"
 * backend being selected. The selected backend and the time scale are shared by the whole process,
 * so tests that change them put them back.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "engine/video/FfmpegModule.h"
#include "engine/video/FfmpegVideoDecoder.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/VideoWriter.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace engine;
using testsupport::TempDir;
using testsupport::TestGame;

namespace {

// Frame i is a flat grey of level 40 * (i + 1), so frames can be told apart.
uint8_t LevelOf(int frame) {
    // The five frames of a test clip get 40, 80, 120, 160 and 200. Frame 6 would wrap: 280 - 256 =
    // 24.
    return static_cast<uint8_t>(40 * (frame + 1));
}

// Callers vary the container through the file name alone. A tone of 0 gives a clip without an
// audio track.
std::string WriteClip(const std::filesystem::path& dir, const char* file, double toneHz = 0.0) {
    VideoWriter::Options o;
    o.width = 64;
    o.height = 48;
    o.framesPerSecond = 10;
    o.frameCount = 5;  // 0.5 s
    o.toneHz = toneHz;
    std::string path = (dir / file).string();
    std::string error;
    bool ok = VideoWriter::Write(
        path, o,
        [](int i, std::vector<uint8_t>& rgba) {
            for (size_t p = 0; p < rgba.size(); p += 4) {
                rgba[p] = rgba[p + 1] = rgba[p + 2] = LevelOf(i);
                rgba[p + 3] = 255;
            }
        },
        &error);
    EXPECT_TRUE(ok) << error;
    return path;
}

int CentreGrey(const TexturePtr& t) {
    // For a 64x48 picture this is (24 * 64 + 32) * 4 = 6272, the red byte of the centre pixel. Red
    // is enough because the three colour channels are written equal.
    size_t at = (static_cast<size_t>(t->height() / 2) * t->width() + t->width() / 2) * 4;
    return t->pixels()[at];
}

// Counts a player's events and keeps the game frame of the latest of each kind, so tests can
// measure the distance between them. The callbacks capture this, so an instance must not be copied
// or moved after Watch.
struct Events {
    int prepared = 0;
    int started = 0;
    int ended = 0;
    std::vector<std::string> errors;
    uint64_t preparedFrame = 0;
    uint64_t startedFrame = 0;
    uint64_t endedFrame = 0;
    std::vector<Subscription> subs;

    void Watch(VideoPlayer& p) {
        subs.push_back(p.prepareCompleted.Subscribe([this](VideoPlayer&) {
            ++prepared;
            preparedFrame = Time::frameCount();
        }));
        subs.push_back(p.started.Subscribe([this](VideoPlayer&) {
            ++started;
            startedFrame = Time::frameCount();
        }));
        subs.push_back(p.loopPointReached.Subscribe([this](VideoPlayer&) {
            ++ended;
            endedFrame = Time::frameCount();
        }));
        subs.push_back(p.errorReceived.Subscribe(
            [this](VideoPlayer&, const std::string& e) { errors.push_back(e); }));
    }
};

struct VideoFixture : ::testing::TestWithParam<const char*> {
    TempDir dir;
    TestGame game;
    // Initialised from dir, so dir has to be declared before it.
    std::string clip = WriteClip(dir.path(), "clip.avi");

    void SetUp() override { ASSERT_TRUE(VideoPlayer::SetBackend(GetParam())); }
    // The choice is static and would otherwise leak into later tests, several of which expect
    // "ffmpeg" without setting it.
    void TearDown() override { VideoPlayer::SetBackend("ffmpeg"); }

    VideoPlayer* Player() { return GameObject::Create("Video")->AddComponent<VideoPlayer>(); }
};

}  // namespace

TEST(VideoWriter, ClipHasTheRequestedSizeAndDuration) {
    TempDir dir;
    for (const char* file : {"a.avi", "b.mkv", "c.mp4"}) {
        std::string path = WriteClip(dir.path(), file);
        VideoInfo info;
        std::string error;
        ASSERT_TRUE(FfmpegVideoDecoder::Probe(path, info, &error)) << file << ": " << error;
        EXPECT_EQ(info.width, 64) << file;
        EXPECT_EQ(info.height, 48) << file;
        // Five frames at 10 per second make 0.5 s. The margin is less than one frame's 0.1 s, so a
        // missing or extra frame would be noticed.
        EXPECT_NEAR(info.duration, 0.5, 0.06) << file;
        EXPECT_FALSE(info.hasAudio) << file;
    }
}

TEST(FfmpegVideoDecoder, DecodesFramesOfTheClipsSizeInOrder) {
    TempDir dir;
    std::string path = WriteClip(dir.path(), "clip.avi");
    FfmpegVideoDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open(path, &error)) << error;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(decoder.DecodeUntil(0.0, rgba));
    ASSERT_EQ(rgba.size(), 64u * 48u * 4u);
    auto grey = [&] { return static_cast<int>(rgba[(24 * 64 + 32) * 4]); };
    // Levels lie 40 apart, so with a margin of 12 no reading can match two frames.
    EXPECT_NEAR(grey(), LevelOf(0), 12);
    // False means that no newer frame is due yet, not that decoding failed.
    EXPECT_FALSE(decoder.DecodeUntil(0.05, rgba));  // frame 1 is due at 0.1 s
    // Frame 2 is due at 0.2 s and frame 3 at 0.3 s, so this call passes over frame 1 and delivers
    // frame 2, level 120.
    ASSERT_TRUE(decoder.DecodeUntil(0.25, rgba));
    EXPECT_NEAR(grey(), LevelOf(2), 12);
    // A time far past the end delivers the last frame once; the next call has nothing new and
    // returns false.
    ASSERT_TRUE(decoder.DecodeUntil(10.0, rgba));
    EXPECT_NEAR(grey(), LevelOf(4), 12);
    EXPECT_FALSE(decoder.DecodeUntil(11.0, rgba));

    // Decoding only moves forward, so returning to frame 0 takes an explicit rewind.
    decoder.Rewind();
    ASSERT_TRUE(decoder.DecodeUntil(0.0, rgba));
    EXPECT_NEAR(grey(), LevelOf(0), 12);
}

TEST_P(VideoFixture, PreparesWithinAFrameAndEndsAtTheClipsDuration) {
    // A scale of 0 freezes scaled time, yet the clip must take the same number of frames: playback
    // follows unscaled time.
    for (double scale : {1.0, 0.0}) {
        Time::SetTimeScale(scale);
        VideoPlayer* p = Player();
        Events ev;
        ev.Watch(*p);
        p->SetUrl(clip);
        p->Prepare();
        // Read before the step, so the check below allows preparation at most one frame later.
        uint64_t asked = Time::frameCount();
        game.Step();
        EXPECT_EQ(ev.prepared, 1) << "scale " << scale;
        EXPECT_LE(ev.preparedFrame, asked + 1);
        EXPECT_TRUE(p->isPrepared());
        EXPECT_NEAR(p->length(), 0.5, 0.06);
        ASSERT_TRUE(p->texture());
        EXPECT_EQ(p->texture()->width(), 64);
        EXPECT_EQ(p->texture()->height(), 48);

        p->Play();
        // On a prepared player the event comes from within Play itself, with no step between.
        EXPECT_EQ(ev.started, 1);
        ASSERT_TRUE(game.RunUntil([&] { return ev.ended > 0; }, 120, "end of the clip"));
        double frames = static_cast<double>(ev.endedFrame - ev.startedFrame);
        // At 60 steps per second a 0.5 s clip should end about 30 frames after it started, give or
        // take one.
        EXPECT_NEAR(frames, p->length() * 60.0, 1.0) << "scale " << scale;
        EXPECT_FALSE(p->isPlaying());
        EXPECT_TRUE(ev.errors.empty());
        // The player goes before ev leaves scope, since its callbacks point into ev, and the next
        // scale begins with a new player.
        Destroy(p->gameObject());
        game.Step();
    }
    Time::SetTimeScale(1.0);
}

TEST_P(VideoFixture, PlayWithoutPrepareStartsOnceReady) {
    VideoPlayer* p = Player();
    Events ev;
    ev.Watch(*p);
    p->SetUrl("file://" + clip);
    p->Play();
    // Play on an unprepared player only notes the request; the following step both prepares and
    // starts.
    EXPECT_EQ(ev.started, 0);
    game.Step();
    EXPECT_EQ(ev.prepared, 1);
    EXPECT_EQ(ev.started, 1);
    EXPECT_TRUE(p->isPlaying());
}

TEST_P(VideoFixture, MissingOrGarbageFileReportsAnError) {
    std::string garbage = (dir.path() / "garbage.mp4").string();
    std::ofstream(garbage) << std::string(4096, 'x') << "not a video at all";
    std::string empty = (dir.path() / "empty.avi").string();
    // The braces matter: with parentheses this would declare a variable named empty instead of
    // creating the file.
    std::ofstream{empty};
    for (const std::string& path : {(dir.path() / "missing.mp4").string(), garbage, empty}) {
        VideoPlayer* p = Player();
        Events ev;
        ev.Watch(*p);
        p->SetUrl(path);
        p->Play();
        game.Step();
        ASSERT_EQ(ev.errors.size(), 1u) << path;
        EXPECT_EQ(ev.prepared, 0) << path;
        EXPECT_EQ(ev.started, 0) << path;
        EXPECT_FALSE(p->isPrepared()) << path;
        // Further steps must not retry the file and raise the error again.
        game.StepFrames(3);
        EXPECT_EQ(ev.errors.size(), 1u) << "reported once: " << path;
    }
}

TEST_P(VideoFixture, ClipFromBuiltInResourcesWithoutExtension) {
    // copy_file doesn't create missing folders.
    std::filesystem::create_directories(dir.path() / "Video");
    std::filesystem::copy_file(clip, dir.path() / "Video" / "post_intro.avi");
    Resources resources(dir.path());
    VideoPlayer* p = Player();
    Events ev;
    ev.Watch(*p);
    // The name has no extension, so the lookup has to find post_intro.avi by itself.
    p->SetClip(resources, "Video/post_intro");
    p->Prepare();
    game.Step();
    EXPECT_EQ(ev.prepared, 1);
    EXPECT_TRUE(ev.errors.empty());

    VideoPlayer* escape = Player();
    Events bad;
    bad.Watch(*escape);
    // A name that climbs out of the resource root has to end in an error event like any other
    // failed source.
    escape->SetClip(resources, "../clip");
    escape->Prepare();
    game.Step();
    EXPECT_EQ(bad.errors.size(), 1u);
}

// Each TEST_P above runs once per name, which SetUp passes to SetBackend.
INSTANTIATE_TEST_SUITE_P(Backends, VideoFixture, ::testing::Values("null", "ffmpeg"));

TEST(VideoPlayer, FfmpegBackendDeliversFramesIntoTheTexture) {
    TempDir dir;
    TestGame game;
    std::string clip = WriteClip(dir.path(), "clip.mkv");
    VideoPlayer* p = GameObject::Create("Video")->AddComponent<VideoPlayer>();
    p->SetUrl(clip);
    p->Play();
    game.Step();
    ASSERT_TRUE(p->isPlaying());
    EXPECT_NEAR(CentreGrey(p->texture()), LevelOf(0), 12);
    game.StepSeconds(0.3);
    // After 0.3 s frame 3 is due, with level 160.
    EXPECT_NEAR(CentreGrey(p->texture()), LevelOf(3), 12);
    ASSERT_TRUE(game.RunUntil([&] { return !p->isPlaying(); }, 60));
    // One decode per frame of the clip, although the game steps several times during each.
    EXPECT_EQ(p->framesDecoded(), 5u);
    EXPECT_NEAR(CentreGrey(p->texture()), LevelOf(4), 12);

    // Stop rewinds: playing again shows the first frame.
    p->Stop();
    p->Play();
    // Read without a step in between, so Play has to refresh the texture itself.
    EXPECT_NEAR(CentreGrey(p->texture()), LevelOf(0), 12);
}

TEST(VideoPlayer, LoopingClipRestartsAndReportsEachLoop) {
    TempDir dir;
    TestGame game;
    std::string clip = WriteClip(dir.path(), "clip.avi");
    VideoPlayer* p = GameObject::Create("Video")->AddComponent<VideoPlayer>();
    Events ev;
    ev.Watch(*p);
    p->SetUrl(clip);
    p->SetLooping(true);
    p->Play();
    game.StepSeconds(1.3);
    // The 0.5 s clip reaches its end at 0.5 s and 1.0 s, which leaves 1.3 - 1.0 = 0.3 s into the
    // third pass.
    EXPECT_EQ(ev.ended, 2);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_NEAR(p->time(), 0.3, 0.05);
}

TEST(VideoPlayer, SoundTrackPlaysThroughTheTargetSource) {
    TempDir dir;
    TestGame game;
    std::string clip = WriteClip(dir.path(), "intro.avi", 440.0);
    auto* go = GameObject::Create("Intro");
    auto* sound = go->AddComponent<AudioSource>();
    VideoPlayer* p = go->AddComponent<VideoPlayer>();
    p->SetTargetAudioSource(sound);
    p->SetUrl(clip);
    p->Play();
    game.Step();
    ASSERT_TRUE(p->isPlaying());
    auto* backend = AudioSystem::Current().nullBackend();
    // The sound is known by the clip's file name without its extension, not by the object's name
    // "Intro".
    EXPECT_TRUE(backend->WasStarted("intro"));
    ASSERT_TRUE(sound->clip());
    EXPECT_NEAR(sound->clip()->length(), 0.5, 0.05);
    p->Stop();
    EXPECT_FALSE(sound->isPlaying());
}

TEST(VideoPlayer, AspectModesPlaceThePicture) {
    TempDir dir;
    TestGame game;
    VideoPlayer::SetBackend("null");
    VideoPlayer* p = GameObject::Create("Video")->AddComponent<VideoPlayer>();
    p->SetUrl(WriteClip(dir.path(), "clip.avi"));  // 64x48, 4:3
    p->Prepare();
    game.Step();
    // The player was prepared under the null backend and needs only the clip's size from here, so
    // the shared choice can be restored before the checks.
    VideoPlayer::SetBackend("ffmpeg");
    p->SetAspectRatio(VideoPlayer::AspectRatio::FitVertically);
    Rect v = p->DisplayRect(1920, 1080);
    EXPECT_FLOAT_EQ(v.height, 1080);
    // The full height is used: 1080 * 64 / 48 = 1440 wide, which leaves (1920 - 1440) / 2 = 240 on
    // either side.
    EXPECT_FLOAT_EQ(v.width, 1440);
    EXPECT_FLOAT_EQ(v.x, 240);
    p->SetAspectRatio(VideoPlayer::AspectRatio::FitHorizontally);
    Rect h = p->DisplayRect(1920, 1080);
    EXPECT_FLOAT_EQ(h.width, 1920);
    // The full width is used: 1920 * 48 / 64 = 1440 high. That exceeds the screen by 360, so y is
    // -180 and the picture runs over the top and bottom equally.
    EXPECT_FLOAT_EQ(h.height, 1440);
    EXPECT_FLOAT_EQ(h.y, -180);
}

namespace {

// Asks the Linux kernel which files are mapped into the process, independently of what
// FfmpegModule reports. A substring is searched because library file names usually carry a
// version. If the list can't be opened the answer is false.
bool FfmpegMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("libavformat") != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

// FFmpeg and the libraries behind it come into the process with the first clip,
// never at start-up: a run that plays no video does without them.
TEST(FfmpegModuleTest, FfmpegComesWithTheFirstClipOnly) {
    if (FfmpegModule::IsLoaded()) {
        GTEST_SKIP() << "an earlier test of this process opened a clip";
    }
    // This has to come before WriteClip, because encoding a clip already loads the module.
    EXPECT_FALSE(FfmpegMapped());
    TempDir dir;
    std::string path = WriteClip(dir.path(), "first.mp4");
    EXPECT_TRUE(FfmpegModule::IsLoaded());
    EXPECT_TRUE(FfmpegMapped());
    VideoInfo info;
    std::string error;
    ASSERT_TRUE(FfmpegVideoDecoder::Probe(path, info, &error)) << error;
    EXPECT_EQ(info.width, 64);
}
