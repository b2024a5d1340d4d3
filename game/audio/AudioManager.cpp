/*
 * Plays sounds by name or clip, each through its own source on a child object, and keeps the
 * volume and mute state. LoadBuiltInSounds fills the sound list from a JSON index, and SetUp then
 * builds the sources and the name lookup once. PlaySound checks volume and play state before
 * starting a source; StopSound remembers where music stopped so that the next play resumes there.
 * Volumes live in the player's settings when those exist, else in local fields, and reach the
 * mixer in decibels. Muting acts on the main camera's listener and leaves the sources running.
 */
#include "game/audio/AudioManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/save/PlayerGamePrefs.h"
#include "game/save/PlayerManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace game {

void AudioManager::Awake() {
    // An instance that fails to register does not follow scene loads, and EnsureListener turns it
    // away as well.
    if (!GameManager::Register(GameManager::AudioManager, this)) {
        return;
    }
    // Without a listener nothing can be muted: every scene's camera gets one.
    if (engine::Engine* engine = engine::Engine::Current()) {
        sceneLoaded_ = engine->scenes().sceneLoaded.Subscribe(
            [this](int, engine::LoadSceneMode) { EnsureListener(); });
    }
}

void AudioManager::Start() {
    SetUp();
    EnsureListener();
}

void AudioManager::OnDestroy() {
    // The callback captures this object, so the subscription must end before the object is gone.
    sceneLoaded_.Reset();
}

engine::AudioMixer& AudioManager::Mixer() {
    // Looked up on first use and cached, so a mixer assigned beforehand wins.
    if (gameAudioMixer == nullptr) {
        gameAudioMixer = &engine::AudioSystem::Current().mixer();
    }
    return *gameAudioMixer;
}

// Runs once, so data must be filled before the first call: sounds added later get neither a source
// nor a name entry. The lookup stores positions in data, which means entries must not be removed
// or reordered afterwards.
void AudioManager::SetUp() {
    if (setUp_) {
        return;
    }
    setUp_ = true;
    for (size_t i = 0; i < data.size(); ++i) {
        Sound& sound = data[i];
        // Children are named by position and clip name, for example "Sound_0_ambient_map".
        auto* child = engine::GameObject::Create(
            "Sound_" + std::to_string(i) + "_" + sound.ClipName, gameObject());
        sound.SetSource(child->AddComponent<engine::AudioSource>());
        // Names are unique; a repeated one keeps the first sound.
        sounds.emplace(sound.ClipName, i);
    }
}

bool AudioManager::LoadBuiltInSounds() {
    engine::IoSystem* io = engine::IoSystem::Current();
    // Lets the index load without a running IO system.
    engine::Resources fallback;
    const engine::Resources& resources = io != nullptr ? io->resources() : fallback;
    engine::ReadResult read = resources.LoadText(SOUND_INDEX_PATH);
    if (!read.ok) {
        engine::Log::Error("audio: sound index \"{}\" missing", SOUND_INDEX_PATH);
        return false;
    }
    // Exceptions are turned off, so bad JSON comes back as a discarded value and is caught by the
    // next check.
    auto index = nlohmann::json::parse(read.Text(), nullptr, false);
    if (index.is_discarded() || !index.is_object()) {
        engine::Log::Error("audio: sound index \"{}\" is not JSON", SOUND_INDEX_PATH);
        return false;
    }
    engine::AudioMixer& mixer = Mixer();
    // Looking for the group first keeps one that the mixer already has.
    engine::AudioMixerGroup* music = mixer.FindGroup("Music");
    if (music == nullptr) {
        music = mixer.AddGroup("Music", std::string(MusicVolume));
    }
    engine::AudioMixerGroup* sfx = mixer.FindGroup("Sfx");
    if (sfx == nullptr) {
        sfx = mixer.AddGroup("Sfx", std::string(SfxVolume));
    }
    for (const auto& row : index.value("data", nlohmann::json::array())) {
        // A row without a text name could not be played, so it is skipped and the rest still load.
        if (!row.is_object() || !row.contains("name") || !row["name"].is_string()) {
            continue;
        }
        Sound sound;
        sound.ClipName = row["name"].get<std::string>();
        // A missing type counts as 2, which maps to None, as does any number other than 0 and 1.
        // Such sounds share the effects group, but PlaySound's zero-volume checks do not apply to
        // them.
        int type = row.value("type", 2);
        sound.ClipType = type == 0   ? Sound::Type::Music
                         : type == 1 ? Sound::Type::Sfx
                                     : Sound::Type::None;
        // Music loops unless the row says otherwise; other types play once by default.
        sound.Loop = row.value("loop", sound.ClipType == Sound::Type::Music);
        sound.AudioMixerGroup = sound.ClipType == Sound::Type::Music ? music : sfx;
        std::string error;
        sound.Clip = engine::AudioClip::Load(resources, row.value("clip", std::string()), &error);
        // The sound is kept even without its clip, so its name still resolves.
        if (!sound.Clip) {
            engine::Log::Warn("audio: clip of \"{}\" not loaded: {}", sound.ClipName, error);
        }
        data.push_back(std::move(sound));
    }
    for (const auto& name : index.value("mapMusic", nlohmann::json::array())) {
        if (name.is_string()) {
            mapMusic.push_back(name.get<std::string>());
        }
    }
    return true;
}

// Returns the place where a volume is stored, so reads and writes share one choice. The player's
// settings are used once they exist, the local fields before that. Null means the name is neither
// of the two volumes.
float* AudioManager::SettingsVolume(std::string_view name) {
    PlayerGamePrefs* prefs = nullptr;
    if (PlayerManager* pm = GameManager::PlayerManager.Get()) {
        prefs = pm->GetPlayerGamePrefs();
    }
    if (name == MusicVolume) {
        return prefs != nullptr ? &prefs->Data().MusicVolume : &musicVolume_;
    }
    if (name == SfxVolume) {
        return prefs != nullptr ? &prefs->Data().SfxVolume : &sfxVolume_;
    }
    return nullptr;
}

// Pushes the stored volumes into the mixer. Reading alone does not do that, so this is needed
// after the settings become available or change behind the manager's back.
void AudioManager::Init() {
    const float music = GetVolume(MusicVolume);
    const float sfx = GetVolume(SfxVolume);
    SetVolume(MusicVolume, music);
    SetVolume(SfxVolume, sfx);
}

float AudioManager::ConvertVolume(float value) {
    // Turns a linear volume into decibels: 1 gives 0, 0.5 about -6 and 0 gives -100. The lower
    // bound keeps the logarithm away from zero, where it would be minus infinity.
    return 20.0f * std::log10(std::max(0.00001f, value));
}

void AudioManager::SetVolume(std::string_view audioMixerGroupName, float volume) {
    engine::AudioMixer& mixer = Mixer();
    // When the mixer does not accept the parameter, it is exposed with the value as its start.
    if (!mixer.SetFloat(audioMixerGroupName, ConvertVolume(volume))) {
        mixer.ExposeParameter(std::string(audioMixerGroupName), ConvertVolume(volume));
    }
    if (float* stored = SettingsVolume(audioMixerGroupName)) {
        *stored = volume;
    }
}

float AudioManager::GetVolume(std::string_view audioMixerGroupName) const {
    // The cast only allows sharing the lookup; nothing is changed through the pointer. An unknown
    // name reads as 0.
    float* stored = const_cast<AudioManager*>(this)->SettingsVolume(audioMixerGroupName);
    return stored != nullptr ? *stored : 0.0f;
}

const Sound* AudioManager::FindSound(std::string_view name) const {
    auto it = sounds.find(name);
    return it == sounds.end() ? nullptr : &data[it->second];
}

bool AudioManager::IsPlaying(std::string_view name) const {
    const Sound* sound = FindSound(name);
    return sound != nullptr && sound->audioSource && sound->audioSource->isPlaying();
}

float AudioManager::StoredTime(std::string_view name) const {
    auto it = times.find(name);
    return it == times.end() ? -1.0f : it->second;
}

bool AudioManager::AlwaysRestarts(std::string_view name) {
    // These sounds answer quick repeated taps, so a new play restarts them instead of being
    // dropped while the last one still sounds.
    return name == Sound::ButtonClick || name == Sound::ButtonUnactive || name == Sound::HOClick ||
           name == Sound::WrongTap || name == Sound::Combo;
}

void AudioManager::PlaySound(std::string_view soundName, float /*fadeTime*/) {
    // Fading is not done: every sound starts at once at its full volume.
    SetUp();
    const Sound* sound = FindSound(soundName);
    if (sound == nullptr) {
        return;
    }
    engine::AudioSource* source = sound->audioSource.Get();
    if (source == nullptr) {
        return;
    }
    // Music at zero volume is not started at all, so raising the volume later needs a new play
    // call. The negated comparison also turns away NaN.
    if (sound->ClipType == Sound::Type::Music && !(GetVolume(MusicVolume) > 0.0f)) {
        return;
    }
    if (sound->ClipType == Sound::Type::Sfx && !(GetVolume(SfxVolume) > 0.0f)) {
        return;
    }
    // A second request for a running sound is ignored, which keeps music from jumping back when a
    // scene asks for it again.
    if (!AlwaysRestarts(soundName) && source->isPlaying()) {
        return;
    }
    if (sound->ClipType == Sound::Type::Music) {
        // Music resumes at its stored stop position; -1 means none is stored and it begins at 0.
        // Effects are never sought.
        float at = StoredTime(soundName);
        source->SetTime(at < 0.0f ? 0.0 : static_cast<double>(at));
    }
    source->Play();
}

void AudioManager::PlaySound(const engine::AudioClipPtr& clip, float fadeTime) {
    if (!clip) {
        return;
    }
    for (const Sound& sound : data) {
        // The first sound with the same clip object is played by its name, so the rules of the
        // other overload apply. An unknown clip does nothing.
        if (sound.Clip == clip) {
            PlaySound(std::string(sound.ClipName), fadeTime);
            return;
        }
    }
}

void AudioManager::StopSound(std::string_view soundName) {
    const Sound* sound = FindSound(soundName);
    // A sound that is not playing is left alone, so an earlier stored position survives a second
    // stop.
    if (sound == nullptr || !sound->audioSource || !sound->audioSource->isPlaying()) {
        return;
    }
    engine::AudioSource* source = sound->audioSource.Get();
    if (sound->ClipType == Sound::Type::Music) {
        // The position is read before Stop, which may rewind the source.
        times[std::string(soundName)] = static_cast<float>(source->time());
    }
    source->Stop();
}

void AudioManager::StopAll(Sound::Type type) {
    for (size_t i = 0; i < data.size(); ++i) {
        if (data[i].ClipType == type) {
            // Going through StopSound saves the position of each music track that was playing.
            StopSound(std::string(data[i].ClipName));
        }
    }
}

void AudioManager::ResetTimes() {
    // Every track begins from its start at the next play.
    times.clear();
}

void AudioManager::PlayMapMusic(bool changeMusic, float fadeTime) {
    if (mapMusic.empty()) {
        return;
    }
    const int32_t count = static_cast<int32_t>(mapMusic.size());
    // The first call picks a random track, whatever changeMusic says. Later calls keep the track
    // or step to the next and wrap round: with three tracks, 2 is followed by 0. The track left
    // behind is not stopped here.
    if (currentMapMusic < 0 || currentMapMusic >= count) {
        currentMapMusic = engine::Random::Global().Range(0, count);
    } else if (changeMusic) {
        currentMapMusic = (currentMapMusic + 1) % count;
    }
    PlaySound(mapMusic[static_cast<size_t>(currentMapMusic)], fadeTime);
}

void AudioManager::EnsureListener() {
    if (GameManager::AudioManager != this) {
        return;
    }
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr || camera->gameObject() == nullptr) {
        return;
    }
    engine::GameObject* go = camera->gameObject();
    // An existing listener is left as it is; a new one takes over the current mute state, so
    // silence lasts across scene changes.
    if (go->GetComponent<engine::AudioListener>() == nullptr) {
        go->AddComponent<engine::AudioListener>()->SetEnabled(!muted_);
    }
}

void AudioManager::SetListenerEnabled(bool enabled) {
    // Stored first, so that a listener created by the next call already has the right state.
    // Without a camera the state simply waits for the next listener.
    muted_ = !enabled;
    EnsureListener();
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr || camera->gameObject() == nullptr) {
        return;
    }
    // Covers a listener that was already there, which EnsureListener does not touch.
    if (auto* listener = camera->gameObject()->GetComponent<engine::AudioListener>()) {
        listener->SetEnabled(enabled);
    }
}

void AudioManager::MuteAll() {
    SetListenerEnabled(false);
}

void AudioManager::UnmuteAll() {
    SetListenerEnabled(true);
}

}  // namespace game
