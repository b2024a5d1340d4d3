/*
 * Plays clips through AudioSource, the mixer and the listener on the null backend, which keeps a
 * log, positions and gains instead of making sound. The fixture starts a game, takes that game's
 * audio system and its backend, and hands out sources, each on an object of its own. Tests act on
 * the source, step the game so that time passes and volumes reach the voices, then compare the
 * source's view with the backend's record. A few tests use the backend, the mixer or the system's
 * factory directly.
 */
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using testsupport::TestGame;

namespace {

// Silent mono at 8000 Hz: only the length and the name matter to these tests, and the name is what
// the backend's log shows.
AudioClipPtr Clip(const char* name, double seconds) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * 8000), 0);
    return AudioClip::FromBytes(name, AudioClip::MakeWav(samples, 1, 8000));
}

// Members are built in the order they are declared. The game has to come first, because the audio
// system and the backend are taken from the running engine and are held here only by reference.
struct AudioFixture : ::testing::Test {
    TestGame game;
    AudioSystem& audio = AudioSystem::Current();
    NullAudioBackend& backend = *audio.nullBackend();

    AudioSource* Source(const char* clipName, double seconds) {
        auto* go = GameObject::Create(std::string("Sound_") + clipName);
        auto* s = go->AddComponent<AudioSource>();
        s->SetClip(Clip(clipName, seconds));
        return s;
    }
};

}  // namespace

TEST_F(AudioFixture, NullBackendRecordsStartsAndStops) {
    AudioSource* click = Source("button_click", 0.3);
    click->Play();
    EXPECT_TRUE(click->isPlaying());
    click->Stop();
    EXPECT_FALSE(click->isPlaying());
    EXPECT_EQ(backend.log(), (std::vector<std::string>{"sound button_click started",
                                                       "sound button_click stopped"}));
    EXPECT_TRUE(backend.WasStarted("button_click"));
    EXPECT_FALSE(backend.WasStarted("get_book"));
}

// Play on a source that is already playing is a restart and not ignored: the position returns to 0
// and the backend counts a second start.
TEST_F(AudioFixture, ReplayRestartsAtZero) {
    AudioSource* s = Source("combo", 2.0);
    s->Play();
    game.StepSeconds(0.5);
    EXPECT_NEAR(s->time(), 0.5, 0.02);
    s->Play();
    EXPECT_DOUBLE_EQ(s->time(), 0.0);
    EXPECT_EQ(backend.StartCount("combo"), 2);
    EXPECT_TRUE(s->isPlaying());
}

// The position can be set before there is a voice; Play then hands it to the backend, whose start
// event carries 12.5. Streaming marks the voice as music.
TEST_F(AudioFixture, PositionSetReadsBackWhilePlayingAndBeforePlay) {
    AudioSource* music = Source("ambient_map", 30.0);
    music->SetStreamed(true);
    music->SetTime(12.5);
    EXPECT_DOUBLE_EQ(music->time(), 12.5);
    music->Play();
    EXPECT_DOUBLE_EQ(music->time(), 12.5);
    EXPECT_DOUBLE_EQ(backend.events().back().position, 12.5);
    EXPECT_TRUE(backend.events().back().music);
    game.StepSeconds(1.0);
    EXPECT_NEAR(music->time(), 13.5, 0.02);
    music->SetTime(3.25);
    EXPECT_DOUBLE_EQ(music->time(), 3.25);
    EXPECT_TRUE(music->isPlaying());
    // Stop forgets the position: callers that resume read it before stopping.
    music->Stop();
    EXPECT_DOUBLE_EQ(music->time(), 0.0);
    // A position past the end is cut to the clip's length, here 99 to 30.
    music->SetTime(99.0);
    EXPECT_DOUBLE_EQ(music->time(), 30.0);
}

// Audio follows real time, so a time scale of 0 must not hold it up. After 0.75 s the single 0.5 s
// clip is over, while the loop is 0.25 s into its second round. A clip that runs out is logged as
// ended, unlike one that is stopped.
TEST_F(AudioFixture, ClipEndsOrLoopsInRealTimeAlsoWhenGameTimeIsFrozen) {
    Time::SetTimeScale(0.0);
    AudioSource* once = Source("get_book", 0.5);
    AudioSource* looped = Source("ambient_ho1", 0.5);
    looped->SetLoop(true);
    once->Play();
    looped->Play();
    game.StepSeconds(0.75);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_NEAR(looped->time(), 0.25, 0.03);
    EXPECT_EQ(backend.log().back(), "sound get_book ended");
    Time::SetTimeScale(1.0);
}

// Streamed sources share one music voice, so starting b silences a without a call to Stop.
TEST_F(AudioFixture, OnlyOneStreamedTrackPlaysAtATime) {
    AudioSource* a = Source("ambient_map", 10);
    AudioSource* b = Source("ambient_ho2", 10);
    a->SetStreamed(true);
    b->SetStreamed(true);
    a->Play();
    b->Play();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
}

// Works on a bare backend, without a game or sources. The log shows the order: the old music stops
// before the new one is reported as started, and the two effects play on. That leaves click, pop
// and the last theme, three voices.
TEST(NullAudioBackend, ANewMusicVoiceStopsTheOneBeforeAndLeavesEffects) {
    NullAudioBackend backend;
    VoiceParams music;
    music.music = true;
    VoiceParams effect;
    VoiceId click = backend.Play(Clip("click", 5), effect);
    VoiceId first = backend.Play(Clip("map_theme", 5), music);
    VoiceId pop = backend.Play(Clip("pop", 5), effect);
    VoiceId second = backend.Play(Clip("ho_theme", 5), music);
    VoiceId third = backend.Play(Clip("story_theme", 5), music);
    EXPECT_EQ(backend.log(),
              (std::vector<std::string>{"sound click started", "sound map_theme started",
                                        "sound pop started", "sound map_theme stopped",
                                        "sound ho_theme started", "sound ho_theme stopped",
                                        "sound story_theme started"}));
    EXPECT_FALSE(backend.IsPlaying(first));
    EXPECT_FALSE(backend.IsPlaying(second));
    EXPECT_TRUE(backend.IsPlaying(third));
    EXPECT_TRUE(backend.IsPlaying(click));
    EXPECT_TRUE(backend.IsPlaying(pop));
    EXPECT_EQ(backend.PlayingCount(), 3u);
}

// The gain that reaches the backend is source volume times group gain. A change in the mixer is
// read after a step, while SetVolume is read back at once: 0.5 * 0.5 = 0.25.
TEST_F(AudioFixture, MixerGroupVolumeInDecibelsScalesTheSource) {
    AudioMixerGroup* sfx = audio.mixer().AddGroup("Sfx", "SfxVolume");
    AudioSource* s = Source("hint", 5.0);
    s->SetOutputAudioMixerGroup(sfx);
    s->Play();
    EXPECT_FLOAT_EQ(backend.CurrentGain("hint"), 1.0f);

    // A 0.5 slider is 20*log10(0.5) = -6.02 dB, which must come back as half gain.
    float db = 20.0f * std::log10(0.5f);
    ASSERT_TRUE(audio.mixer().SetFloat("SfxVolume", db));
    float read = 0;
    ASSERT_TRUE(audio.mixer().GetFloat("SfxVolume", read));
    EXPECT_FLOAT_EQ(read, db);
    EXPECT_NEAR(sfx->gain(), 0.5f, 1e-5);
    game.Step();
    EXPECT_NEAR(backend.CurrentGain("hint"), 0.5f, 1e-5);

    s->SetVolume(0.5f);
    EXPECT_NEAR(backend.CurrentGain("hint"), 0.25f, 1e-5);
    // -100 dB is 10^(-100/20) = 1e-5 as a gain, halved again by the source volume. The group does
    // not round it to silence.
    ASSERT_TRUE(audio.mixer().SetFloat("SfxVolume", -100.0f));
    game.Step();
    EXPECT_NEAR(backend.CurrentGain("hint"), 0.5f * 1e-5f, 1e-8);
}

// A failed GetFloat leaves the output as it was, so value still holds 7. A known parameter starts
// at 0 dB, which is full gain.
TEST(AudioMixer, UnknownParameterIsRefused) {
    AudioMixer mixer;
    mixer.AddGroup("Music", "MusicVolume");
    float value = 7.0f;
    EXPECT_FALSE(mixer.SetFloat("Volume", -3.0f));
    EXPECT_FALSE(mixer.GetFloat("Volume", value));
    EXPECT_FLOAT_EQ(value, 7.0f);
    EXPECT_TRUE(mixer.GetFloat("MusicVolume", value));
    EXPECT_FLOAT_EQ(value, 0.0f);
    // The logarithm of 0 has no finite value, so silence maps to a floor of -80 dB.
    EXPECT_FLOAT_EQ(AudioMixer::GainToDecibels(0.0f), -80.0f);
    EXPECT_NEAR(AudioMixer::DecibelsToGain(AudioMixer::GainToDecibels(0.3f)), 0.3f, 1e-6);
}

// Disabling the listener takes the gain to 0 and enabling it brings the gain back, each after one
// step. SetPause is a different switch: it holds the playback position, so the sound goes on where
// it was.
TEST_F(AudioFixture, ListenerMutesAndPauses) {
    AudioSource* s = Source("collect", 5.0);
    s->Play();
    auto* cam = GameObject::Create("Main Camera");
    auto* listener = cam->AddComponent<AudioListener>();
    game.Step();
    EXPECT_FLOAT_EQ(backend.CurrentGain("collect"), 1.0f);

    listener->SetEnabled(false);  // what muting the main camera's listener does
    game.Step();
    EXPECT_FLOAT_EQ(backend.CurrentGain("collect"), 0.0f);
    listener->SetEnabled(true);
    game.Step();
    EXPECT_FLOAT_EQ(backend.CurrentGain("collect"), 1.0f);

    double before = s->time();
    AudioListener::SetPause(true);
    game.StepSeconds(0.5);
    EXPECT_DOUBLE_EQ(s->time(), before);
    AudioListener::SetPause(false);
    game.StepSeconds(0.5);
    EXPECT_GT(s->time(), before + 0.4);
}

// The steps go on while the app is paused, yet the position must not move; after Resume it
// continues from the same point.
TEST_F(AudioFixture, AppPauseFreezesPlayback) {
    AudioSource* s = Source("ambient_default", 10.0);
    s->Play();
    game.StepSeconds(0.5);
    double before = s->time();
    game.Pause();
    game.StepSeconds(1.0);
    EXPECT_DOUBLE_EQ(s->time(), before);
    game.Resume();
    game.StepSeconds(0.5);
    EXPECT_NEAR(s->time(), before + 0.5, 0.05);
}

// Deactivating the object and destroying it are two ways to lose a source, and both must stop its
// voice. The step lets the destroy run its course.
TEST_F(AudioFixture, DestroyedOrDisabledSourceStopsItsSound) {
    AudioSource* a = Source("timer", 10.0);
    AudioSource* b = Source("promotion", 10.0);
    a->Play();
    b->Play();
    a->gameObject()->SetActive(false);
    Destroy(b->gameObject());
    game.Step();
    EXPECT_EQ(backend.PlayingCount(), 0u);
}

// An unknown name yields no backend and an error that repeats the name, so a mistyped setting can
// be traced.
TEST(AudioSystem, BackendsAreChosenByName) {
    std::string error;
    EXPECT_TRUE(AudioSystem::CreateBackend("null", &error));
    EXPECT_FALSE(AudioSystem::CreateBackend("speakers", &error));
    EXPECT_NE(error.find("speakers"), std::string::npos);
}

TEST(AudioSystem, EachEngineGetsAFreshSystem) {
    {
        // The inner block ends the first game before the second is built. The second system must
        // not remember the start counted here.
        TestGame first;
        auto* go = GameObject::Create("s");
        auto* s = go->AddComponent<AudioSource>();
        s->SetClip(Clip("wrong_tap", 1.0));
        s->Play();
        EXPECT_EQ(AudioSystem::Current().nullBackend()->StartCount("wrong_tap"), 1);
    }
    TestGame second;
    EXPECT_EQ(AudioSystem::Current().nullBackend()->StartCount("wrong_tap"), 0);
}
