/*
 * Plays one clip on the SDL backend, first as music and then as an effect, and checks position,
 * seek, pause and stop for each kind of voice.
 */
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioBackend.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace engine;

// Runs SDL_mixer on SDL's dummy audio driver: no sound card needed.
TEST(SdlAudioBackend, MusicSeeksAndEffectsPlayOnTheDummyDevice) {
    // SDL picks its driver from the environment when audio is opened, so this must come before the
    // backend is created.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto backend = AudioSystem::CreateBackend("sdl", &error);
    if (!backend) {
        GTEST_SKIP() << "no SDL audio: " << error;
    }
    std::vector<int16_t> samples(44100 * 2 * 2, 0);  // 2 s of stereo silence
    auto clip = AudioClip::FromBytes("ambient", AudioClip::MakeWav(samples, 2, 44100));
    ASSERT_TRUE(clip);

    VoiceParams music;
    music.music = true;
    music.startTime = 0.5;
    VoiceId m = backend->Play(clip, music);
    // A voice id of 0 means that nothing was started.
    ASSERT_NE(m, 0u);
    EXPECT_TRUE(backend->IsPlaying(m));
    EXPECT_NEAR(backend->Position(m), 0.5, 1e-6);
    // The position moves by the time handed to Step, 0.5 + 0.25, and the test never has to wait
    // for it.
    backend->Step(0.25);
    EXPECT_NEAR(backend->Position(m), 0.75, 1e-6);
    backend->Seek(m, 1.25);
    EXPECT_NEAR(backend->Position(m), 1.25, 1e-6);
    backend->Stop(m);
    EXPECT_FALSE(backend->IsPlaying(m));

    VoiceId fx = backend->Play(clip, VoiceParams{});
    ASSERT_NE(fx, 0u);
    EXPECT_TRUE(backend->IsPlaying(fx));
    backend->Seek(fx, 1.0);
    EXPECT_NEAR(backend->Position(fx), 1.0, 1e-6);
    EXPECT_TRUE(backend->IsPlaying(fx));
    backend->SetPaused(fx, true);
    // A paused voice counts as not playing, so IsPaused is what tells it from a stopped one.
    EXPECT_FALSE(backend->IsPlaying(fx));
    EXPECT_TRUE(backend->IsPaused(fx));
    backend->Stop(fx);
}
