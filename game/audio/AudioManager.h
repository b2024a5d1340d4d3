#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "game/audio/Sound.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioMixer;
}

namespace game {

// Plays every sound and music track by name, one source per sound. Music and
// effects go through two mixer groups whose volumes follow the settings.
class AudioManager final : public engine::Component {
public:
    static constexpr std::string_view MusicVolume = "MusicVolume";
    static constexpr std::string_view SfxVolume = "SfxVolume";
    static constexpr float MinVolume = 0.0f;
    static constexpr float MaxVolume = 1.0f;
    // The index of the generated sounds in the built-in assets.
    static constexpr std::string_view SOUND_INDEX_PATH = "Sounds/Sounds.json";

    // Set before the object wakes; null means the running engine's mixer.
    engine::AudioMixer* gameAudioMixer = nullptr;
    std::vector<Sound> data;
    std::vector<std::string> mapMusic;

    void Init();
    void SetVolume(std::string_view audioMixerGroupName, float volume);
    float GetVolume(std::string_view audioMixerGroupName) const;
    static float ConvertVolume(float value);

    void PlaySound(std::string_view soundName, float fadeTime = 0.0f);
    void PlaySound(const engine::AudioClipPtr& clip, float fadeTime = 0.0f);
    void StopSound(std::string_view soundName);
    void StopAll(Sound::Type type);
    void ResetTimes();
    void PlayMapMusic(bool changeMusic, float fadeTime = 0.0f);
    // Silence everything (around full-screen ads) through the main camera's
    // listener; the state carries over to the listener of the next scene.
    void MuteAll();
    void UnmuteAll();
    bool IsMuted() const { return muted_; }

    // Gives the main camera of the scenes loaded so far an audio listener when
    // it has none. Runs at every scene load.
    void EnsureListener();

    // Fills data and mapMusic from the built-in sound index and its clips, and
    // adds the two mixer groups. False with a log when the index is missing.
    bool LoadBuiltInSounds();

    // Creates the sources; runs when the object starts (or at the first play).
    void SetUp();
    bool IsSetUp() const { return setUp_; }
    const Sound* FindSound(std::string_view name) const;
    bool IsPlaying(std::string_view name) const;
    int32_t CurrentMapMusic() const { return currentMapMusic; }
    // Stored stop position of a music track; negative when none.
    float StoredTime(std::string_view name) const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::AudioMixer& Mixer();
    float* SettingsVolume(std::string_view name);
    static bool AlwaysRestarts(std::string_view name);
    void SetListenerEnabled(bool enabled);

    std::map<std::string, size_t, std::less<>> sounds;
    std::map<std::string, float, std::less<>> times;
    int32_t currentMapMusic = -1;
    bool setUp_ = false;
    bool muted_ = false;
    engine::Subscription sceneLoaded_;
    // Used when no settings record exists (no player manager yet).
    float musicVolume_ = 0.5f;
    float sfxVolume_ = 0.5f;
};

}  // namespace game
