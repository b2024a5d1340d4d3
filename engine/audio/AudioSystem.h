#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Signal.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioSource;
class AudioListener;
class NullAudioBackend;

// The running engine's audio: one backend, one mixer, the listener state and
// the live sources. Stepped once a frame with real time, so sounds keep
// playing while the game's time scale is 0.
class AudioSystem {
public:
    // "null" or "sdl"; null with a reason for an unknown name or a failed device.
    static std::unique_ptr<AudioBackend> CreateBackend(std::string_view name,
                                                       std::string* error = nullptr);
    // Binds a system with this backend to the running engine, replacing any earlier one.
    static AudioSystem& Install(std::unique_ptr<AudioBackend> backend);
    // The running engine's system; a null backend is installed on first use.
    static AudioSystem& Current();
    // The running engine's system only if one was installed (no side effects).
    static AudioSystem* IfInstalled();
    // Frees the backend now (before SDL shuts down).
    static void Shutdown();

    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioBackend& backend() { return *backend_; }
    // The backend when it is the null one (tests read its log).
    NullAudioBackend* nullBackend();
    AudioMixer& mixer() { return mixer_; }

    // AudioListener.volume / AudioListener.pause.
    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float volume);
    bool listenerPaused() const { return listenerPaused_; }
    void SetListenerPaused(bool paused);
    // Gain every source is multiplied by: 0 while paused, or while listeners
    // exist and none of them is enabled. With no listener at all sounds are heard.
    float listenerGain() const;

    void Step(double realSeconds);

private:
    friend class AudioSource;
    friend class AudioListener;

    explicit AudioSystem(std::unique_ptr<AudioBackend> backend);
    bool Alive() const { return frameHook_.Active(); }
    uint64_t id() const { return id_; }
    void Register(AudioSource* source) { sources_.push_back(source); }
    void Unregister(AudioSource* source);
    void Register(AudioListener* listener) { listeners_.push_back(listener); }
    void Unregister(AudioListener* listener);

    std::unique_ptr<AudioBackend> backend_;
    AudioMixer mixer_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    float listenerVolume_ = 1.0f;
    bool listenerPaused_ = false;
    bool appPaused_ = false;
    uint64_t id_ = 0;
    Subscription frameHook_;
    Subscription pauseHook_;
};

}  // namespace engine
