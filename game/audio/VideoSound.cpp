/*
 * Gives a video player an audio source whose output goes to the mixer group named "Music", and
 * builds whatever link of that chain is not there yet: the child object, the source, the group.
 * Existing links are looked up first, so a repeated call does not stack up new ones.
 */
#include "game/audio/VideoSound.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/video/VideoPlayer.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"

#include <string>

namespace game {

void RouteVideoSound(engine::VideoPlayer& player) {
    AudioManager* audio = GameManager::AudioManager.Get();
    if (audio == nullptr) {
        GameManager::LogEmptySlot("AudioManager", "RouteVideoSound");
        return;
    }
    static const std::string kChild = "VideoSound";
    engine::GameObject* owner = player.gameObject();
    engine::Transform* found = owner->transform()->Find(kChild);
    engine::GameObject* holder =
        found != nullptr ? found->gameObject() : engine::GameObject::Create(kChild, owner);
    auto* source = holder->GetComponent<engine::AudioSource>();
    if (source == nullptr) {
        source = holder->AddComponent<engine::AudioSource>();
        // Set only on a source made here; one that was already there keeps its own setting.
        source->SetPlayOnAwake(false);
    }
    // The mixer set on the audio manager goes first.
    engine::AudioMixer& mixer = audio->gameAudioMixer != nullptr
                                    ? *audio->gameAudioMixer
                                    : engine::AudioSystem::Current().mixer();
    engine::AudioMixerGroup* music = mixer.FindGroup("Music");
    if (music == nullptr) {
        music = mixer.AddGroup("Music", std::string(AudioManager::MusicVolume));
    }
    source->SetOutputAudioMixerGroup(music);
    player.SetTargetAudioSource(source);
}

}  // namespace game
