/*
 * Tests AudioManager by itself, on a bare TestGame with six silent clips instead of the game's
 * content. The fixture fills the manager's data and map rotation first, then calls Init, steps
 * once and clears the backend's log, so each test starts from sources that exist and counts that
 * are zero. Sounds are played, stopped and muted through the manager, and the results are read
 * from the null backend, the mixer or the sound's own source.
 */
#include "game/audio/AudioManager.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace game {
namespace {

// Makes a silent clip of the wanted length: at 4000 samples a second, 0.5 seconds gives 2000 zero
// samples. Only the length matters to the tests, as it decides when a sound has ended.
engine::AudioClipPtr Clip(const std::string& name, double seconds) {
    std::vector<int16_t> samples(static_cast<size_t>(seconds * 4000), 0);
    return engine::AudioClip::FromBytes(name, engine::AudioClip::MakeWav(samples, 1, 4000));
}

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::ResetRunState();
        // The mixer belongs to the audio system, not to this fixture, so its groups may already be
        // there from an earlier test. They are looked up before they are added, to avoid a second
        // group of the same name.
        engine::AudioMixer& mixer = engine::AudioSystem::Current().mixer();
        music = mixer.FindGroup("Music") ? mixer.FindGroup("Music")
                                         : mixer.AddGroup("Music", "MusicVolume");
        sfx = mixer.FindGroup("Sfx") ? mixer.FindGroup("Sfx") : mixer.AddGroup("Sfx", "SfxVolume");
        auto* go = engine::GameObject::Create("Audio");
        audio = go->AddComponent<AudioManager>();
        Add("button_click", Sound::Type::Sfx, 0.5);
        Add("get_book", Sound::Type::Sfx, 0.8);
        Add("voice", Sound::Type::None, 0.5);
        for (const char* track : {"map_1", "map_2", "map_3"}) {
            Add(track, Sound::Type::Music, 30.0);
            audio->mapMusic.push_back(track);
        }
        // Init comes after the sounds are added, since it has to find them in data to give each
        // one a source.
        audio->Init();
        game.Step();
        backend().ClearLog();
    }
    void TearDown() override { GameManager::ResetRunState(); }

    // The order of the calls is the order in data, and the sources' object names carry that index:
    // button_click is 0, get_book 1, voice 2, and the three map tracks 3 to 5. Anything that is
    // not music goes to the sfx group, the untyped voice included.
    void Add(const std::string& name, Sound::Type type, double seconds) {
        Sound s;
        s.ClipName = name;
        s.ClipType = type;
        s.Clip = Clip(name, seconds);
        s.AudioMixerGroup = type == Sound::Type::Music ? music : sfx;
        s.Loop = type == Sound::Type::Music;
        audio->data.push_back(std::move(s));
    }
    engine::NullAudioBackend& backend() { return *engine::AudioSystem::Current().nullBackend(); }
    engine::AudioSource* Source(const std::string& name) {
        return audio->FindSound(name)->audioSource.Get();
    }
    float Decibels(const char* parameter) {
        // Starts at a value that no test expects, so a parameter that was not read cannot pass for
        // a right one.
        float db = 1.0f;
        engine::AudioSystem::Current().mixer().GetFloat(parameter, db);
        return db;
    }

    testsupport::TestGame game;
    engine::AudioMixerGroup* music = nullptr;
    engine::AudioMixerGroup* sfx = nullptr;
    AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, OneNamedSourcePerSound) {
    EXPECT_EQ(GameManager::AudioManager.Get(), audio);
    ASSERT_NE(audio->gameObject()->FindChild("Sound_0_button_click"), nullptr);
    ASSERT_NE(audio->gameObject()->FindChild("Sound_5_map_3"), nullptr);
    EXPECT_EQ(Source("map_1")->outputAudioMixerGroup(), music);
    EXPECT_TRUE(Source("map_1")->loop());
}

TEST_F(AudioManagerTest, SomeSoundsRestartOthersAreSkippedWhilePlaying) {
    audio->PlaySound("button_click");
    audio->PlaySound("button_click");
    audio->PlaySound("get_book");
    audio->PlaySound("get_book");
    audio->PlaySound("not_a_sound");
    EXPECT_EQ(backend().StartCount("button_click"), 2);
    EXPECT_EQ(backend().StartCount("get_book"), 1);
    // One second outlasts the 0.8 seconds of get_book.
    game.StepSeconds(1.0);  // get_book has ended: it plays again
    audio->PlaySound("get_book");
    EXPECT_EQ(backend().StartCount("get_book"), 2);
}

TEST_F(AudioManagerTest, VolumesInDecibelsAndTheirGates) {
    struct Case {
        float value;
        float db;
    };
    // The scale is 20 times the base-ten logarithm: 0.5 gives -6.0206 dB and 1 gives 0 dB. Zero
    // has no logarithm, so it maps to the floor of -100 dB.
    for (const Case& c : std::vector<Case>{{0.0f, -100.0f}, {0.5f, -6.0206f}, {1.0f, 0.0f}}) {
        EXPECT_NEAR(AudioManager::ConvertVolume(c.value), c.db, 1e-3) << c.value;
    }
    audio->SetVolume(AudioManager::MusicVolume, 0.0f);
    audio->SetVolume(AudioManager::SfxVolume, 0.5f);
    EXPECT_NEAR(Decibels("MusicVolume"), -100.0f, 1e-3);
    EXPECT_NEAR(Decibels("SfxVolume"), -6.0206f, 1e-3);
    // The floor has to read back as exactly zero. Undoing the logarithm alone would give
    // 10^(-100/20), or 0.00001, which this comparison rejects.
    EXPECT_FLOAT_EQ(audio->GetVolume(AudioManager::MusicVolume), 0.0f);
    EXPECT_FLOAT_EQ(audio->GetVolume(AudioManager::SfxVolume), 0.5f);
    EXPECT_FLOAT_EQ(audio->GetVolume("Other"), 0.0f);

    audio->PlaySound("map_1");
    audio->PlaySound("button_click");
    // At volume zero a typed sound is not started at all, rather than started silently. Music is
    // gated by its own volume, so button_click still plays at half volume.
    EXPECT_EQ(backend().StartCount("map_1"), 0);
    EXPECT_EQ(backend().StartCount("button_click"), 1);

    audio->SetVolume(AudioManager::SfxVolume, 0.0f);
    audio->PlaySound("button_click");
    audio->PlaySound("voice");  // no type, no gate
    EXPECT_EQ(backend().StartCount("button_click"), 1);
    EXPECT_EQ(backend().StartCount("voice"), 1);
}

TEST_F(AudioManagerTest, MusicResumesWhereItStopped) {
    audio->PlaySound("map_2");
    game.StepSeconds(12.5);
    audio->StopSound("map_2");
    // The tolerance allows for time moving in whole frames. The track lasts 30 seconds, so 12.5 is
    // reached without looping.
    EXPECT_NEAR(audio->StoredTime("map_2"), 12.5f, 0.05f);
    audio->PlaySound("map_2");
    EXPECT_NEAR(Source("map_2")->time(), 12.5, 0.05);
    ASSERT_FALSE(backend().events().empty());
    EXPECT_NEAR(backend().events().back().position, 12.5, 0.05);

    audio->StopAll(Sound::Type::Music);
    EXPECT_FALSE(audio->IsPlaying("map_2"));
    // StopAll has just stored a time for map_2 as well, so without this reset the next play would
    // resume near 12.5 instead of 0.
    audio->ResetTimes();
    audio->PlaySound("map_2");
    EXPECT_NEAR(Source("map_2")->time(), 0.0, 1e-6);
}

TEST_F(AudioManagerTest, StopAllStopsOnlyThatType) {
    audio->PlaySound("map_1");
    audio->PlaySound("get_book");
    audio->StopAll(Sound::Type::Music);
    EXPECT_FALSE(audio->IsPlaying("map_1"));
    EXPECT_TRUE(audio->IsPlaying("get_book"));
    // A negative stored time means that there is none, which keeps it apart from a track stopped
    // at 0.
    EXPECT_LT(audio->StoredTime("get_book"), 0.0f);  // only music remembers
}

TEST_F(AudioManagerTest, MapMusicRotatesFromARandomFirstTrack) {
    EXPECT_EQ(audio->CurrentMapMusic(), -1);
    audio->PlayMapMusic(true);
    const int first = audio->CurrentMapMusic();
    ASSERT_GE(first, 0);
    ASSERT_LT(first, 3);
    EXPECT_TRUE(audio->IsPlaying(audio->mapMusic[static_cast<size_t>(first)]));
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        // Stopping first makes each pass a real change of track and leaves just one playing at the
        // end.
        audio->StopAll(Sound::Type::Music);
        audio->PlayMapMusic(true);
        seen.push_back(audio->CurrentMapMusic());
    }
    // The first track is random, so the order is checked relative to it. If first is 1, the next
    // three are 2, 0 and 1, which ends on the first track again, still playing.
    EXPECT_EQ(seen, (std::vector<int>{(first + 1) % 3, (first + 2) % 3, first}));

    // Same track again: skipped while it still plays.
    const std::string current = audio->mapMusic[static_cast<size_t>(first)];
    const int starts = backend().StartCount(current);
    audio->PlayMapMusic(false);
    EXPECT_EQ(audio->CurrentMapMusic(), first);
    EXPECT_EQ(backend().StartCount(current), starts);
}

TEST_F(AudioManagerTest, EmptyRotationPlaysNothing) {
    audio->mapMusic.clear();
    audio->PlayMapMusic(true);
    // The index stays at -1, its value before any map music has played.
    EXPECT_EQ(audio->CurrentMapMusic(), -1);
    EXPECT_EQ(backend().PlayingCount(), 0u);
}

TEST_F(AudioManagerTest, PlayByClipUsesTheFirstSoundWithIt) {
    audio->PlaySound(audio->FindSound("get_book")->Clip);
    // This clip is newly made and belongs to no sound in data, so the request finds nothing and is
    // dropped.
    audio->PlaySound(Clip("stranger", 0.1));
    EXPECT_EQ(backend().StartCount("get_book"), 1);
    EXPECT_EQ(backend().StartCount("stranger"), 0);
}

}  // namespace
}  // namespace game
