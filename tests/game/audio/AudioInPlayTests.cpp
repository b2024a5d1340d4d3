/*
 * Boots the whole game with the null audio backend and checks what a player would hear: the named
 * sounds come with the content, a rewarded video silences the map music until it ends, and a mute
 * survives a map reload. Each test gets a fresh data folder and a newly booted game, which
 * ReachTheMap drives past the consent popup to a started map. Tests act through the services on
 * GameManager, step the game so that a change reaches the backend, and read start counts and gains
 * there by clip name. The services are static, hence the resets on both sides.
 */
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/platform/LocalRewardedAds.h"
#include "engine/render/Camera.h"
#include "game/audio/AudioManager.h"
#include "game/loader/OrvoGDPRPopup.h"
#include "game/services/OrvoManager.h"
#include "tests/support/StartupHarness.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

using namespace startup_test;

class AudioInPlay : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStatics();
        game = Boot(LANTERNHALL_DEFAULT_CONTENT_URL, data.path());
    }
    // The game goes first, so that whatever its destruction touches is still in place when the
    // statics are cleared.
    void TearDown() override {
        game.reset();
        ResetStatics();
    }
    // Takes the path a player takes: waits for the popup to be active in the hierarchy, accepts
    // it, then waits for the map controller to report its start-up done. It returns void because a
    // failing ASSERT_TRUE returns from the function it stands in.
    void ReachTheMap() {
        ASSERT_TRUE(Until(
            *game,
            [] {
                GameLoader* loader = Loader();
                return loader != nullptr && loader->orvoGDPRPopup &&
                       loader->orvoGDPRPopup->gameObject()->activeInHierarchy();
            },
            4000, "the consent popup"));
        Loader()->orvoGDPRPopup->Accept();
        ASSERT_TRUE(Until(
            *game,
            [] { return GameManager::MapController && GameManager::MapController->startedUp(); },
            4000, "the map's start-up"));
    }
    static engine::NullAudioBackend& Backend() {
        return *engine::AudioSystem::Current().nullBackend();
    }
    // Looked up anew at each call, since a map reload brings another listener. Null when there is
    // no main camera.
    static engine::AudioListener* MainListener() {
        engine::Camera* camera = engine::Camera::main();
        return camera != nullptr ? camera->gameObject()->GetComponent<engine::AudioListener>()
                                 : nullptr;
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(AudioInPlay, EveryNamedSoundAndTheMapRotationComeWithTheGame) {
    ASSERT_TRUE(Until(
        *game, [] { return GameManager::AudioManager && GameManager::AudioManager->IsSetUp(); },
        600, "the loader's audio"));
    AudioManager* audio = GameManager::AudioManager.Get();
    for (std::string_view name : Sound::AllNames) {
        const Sound* sound = audio->FindSound(name);
        ASSERT_NE(sound, nullptr) << name;
        ASSERT_TRUE(sound->Clip) << name;
        EXPECT_GT(sound->Clip->length(), 0.0) << name;
        // The null backend records plays by clip name.
        EXPECT_EQ(sound->Clip->name(), name);
        // With position 0, rfind can match only at the start of the name, so this is a prefix
        // test.
        const bool ambient = name.rfind("ambient_", 0) == 0;
        // Ambiences are looping tracks that scenes stop with their music.
        EXPECT_EQ(sound->ClipType == Sound::Type::Music, ambient) << name;
        EXPECT_EQ(sound->Loop, ambient) << name;
    }
    ASSERT_GE(audio->mapMusic.size(), 3u);
    for (const std::string& track : audio->mapMusic) {
        const Sound* sound = audio->FindSound(track);
        ASSERT_NE(sound, nullptr) << track;
        EXPECT_EQ(sound->ClipType, Sound::Type::Music) << track;
        EXPECT_TRUE(sound->Loop) << track;
    }
}

TEST_F(AudioInPlay, MapMusicIsHeardAndARewardedVideoSilencesItUntilItEnds) {
    ReachTheMap();
    AudioManager* audio = GameManager::AudioManager.Get();
    OrvoManager* orvo = GameManager::OrvoManager.Get();
    ASSERT_TRUE(audio != nullptr && orvo != nullptr && game->platform() != nullptr);
    ASSERT_NE(MainListener(), nullptr) << "the map's camera has no listener";

    // Drops what the map's own start-up logged, so that the count of 1 below belongs to this call
    // alone.
    Backend().ClearLog();
    audio->PlayMapMusic(true);
    game->Step();
    const std::string track = audio->mapMusic[static_cast<size_t>(audio->CurrentMapMusic())];
    EXPECT_EQ(Backend().StartCount(track), 1);
    EXPECT_GT(Backend().CurrentGain(track), 0.0f);

    engine::LocalRewardedAds& ads = game->platform()->ads();
    ads.SetPlaceholderSeconds(1.0);
    int rewarded = 0;
    orvo->ShowRewardedAd([&] { ++rewarded; }, {}, {});
    ASSERT_TRUE(Until(
        *game, [&] { return ads.placeholderVisible(); }, 120, "the video"));
    // The gain is read one step after the video shows, so that the silence has reached the
    // backend. The same holds after the video's end.
    game->Step();
    EXPECT_EQ(Backend().CurrentGain(track), 0.0f);
    ASSERT_TRUE(Until(
        *game, [&] { return rewarded == 1; }, 300, "the video's end"));
    game->Step();
    EXPECT_GT(Backend().CurrentGain(track), 0.0f);
    EXPECT_FALSE(audio->IsMuted());
}

TEST_F(AudioInPlay, MuteCarriesOverToTheNextScenesListener) {
    ReachTheMap();
    AudioManager* audio = GameManager::AudioManager.Get();
    audio->PlayMapMusic(true);
    const std::string track = audio->mapMusic[static_cast<size_t>(audio->CurrentMapMusic())];
    audio->MuteAll();
    // Kept only to tell the old listener from the new one. It is compared, not dereferenced,
    // because the reload may have destroyed it.
    engine::AudioListener* before = MainListener();
    GameManager::MapController->ReloadMap();
    ASSERT_TRUE(Until(
        *game,
        [&] {
            return GameManager::MapController && GameManager::MapController->startedUp() &&
                   MainListener() != nullptr && MainListener() != before;
        },
        600, "the reloaded map"));
    game->Step();
    // MuteAll ran while the old listener was in place, so the new one can be disabled only if the
    // manager applies its mute to it.
    EXPECT_FALSE(MainListener()->enabled());
    // The reloaded map starts the next track of its rotation.
    const std::string next = audio->mapMusic[static_cast<size_t>(audio->CurrentMapMusic())];
    EXPECT_NE(next, track);
    EXPECT_EQ(Backend().CurrentGain(next), 0.0f);
    audio->UnmuteAll();
    game->Step();
    EXPECT_GT(Backend().CurrentGain(next), 0.0f);
}

}  // namespace
}  // namespace game
