/*
 * Holds the one installed audio system with its backend, its sources and its listeners. Current
 * installs a null backend when there is no system, while IfInstalled never creates one. On each
 * engine frame Step advances the backend and has the sources refresh their gain, which carries
 * mixer and listener changes to playing voices. An application pause goes to the backend as a
 * whole and halts Step; a listener pause is applied voice by voice.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

namespace {
std::unique_ptr<AudioSystem>& Slot() {
    static std::unique_ptr<AudioSystem> current;
    return current;
}
// Starts at 1 because a source uses 0 for having no system.
uint64_t g_nextId = 1;
}  // namespace

std::unique_ptr<AudioBackend> AudioSystem::CreateBackend(std::string_view name,
                                                         std::string* error) {
    if (name == "null") {
        return std::make_unique<NullAudioBackend>();
    }
    if (name == "sdl") {
        auto sdl = std::make_unique<SdlAudioBackend>();
        std::string why;
        if (!sdl->Open(&why)) {
            if (error != nullptr) {
                *error = fmt::format("cannot open the audio device: {}", why);
            }
            return nullptr;
        }
        return sdl;
    }
    if (error != nullptr) {
        *error = fmt::format("unknown audio backend \"{}\" (expected null or sdl)", name);
    }
    return nullptr;
}

AudioSystem& AudioSystem::Install(std::unique_ptr<AudioBackend> backend) {
    // The second reset alone would build the new system before destroying the old one. This way
    // the old sources are detached and the old backend is released first.
    Slot().reset();
    Slot().reset(new AudioSystem(std::move(backend)));
    return *Slot();
}

AudioSystem& AudioSystem::Current() {
    if (AudioSystem* s = IfInstalled()) {
        return *s;
    }
    return Install(std::make_unique<NullAudioBackend>());
}

AudioSystem* AudioSystem::IfInstalled() {
    auto& slot = Slot();
    if (slot && !slot->Alive()) {
        slot.reset();  // its engine is gone
    }
    return slot.get();
}

void AudioSystem::Shutdown() {
    Slot().reset();
}

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(std::move(backend)), id_(g_nextId++) {
    Engine& engine = Engine::Get();
    frameHook_ =
        engine.Hook(FramePhase::Input).Subscribe([this] { Step(Time::unscaledDeltaTime()); });
    pauseHook_ = engine.applicationPause.Subscribe([this](bool paused) {
        appPaused_ = paused;
        backend_->SetAllPaused(paused);
    });
}

AudioSystem::~AudioSystem() {
    // Sources can outlive the system, and their voice ids mean nothing to another backend, so both
    // handles are cleared.
    for (AudioSource* s : sources_) {
        s->systemId_ = 0;
        s->voice_ = 0;
    }
}

NullAudioBackend* AudioSystem::nullBackend() {
    return dynamic_cast<NullAudioBackend*>(backend_.get());
}

void AudioSystem::SetListenerVolume(float volume) {
    // Only stored here; playing voices pick it up when RefreshGain next runs.
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::SetListenerPaused(bool paused) {
    if (paused == listenerPaused_) {
        return;
    }
    listenerPaused_ = paused;
    for (AudioSource* s : sources_) {
        // A source paused on its own is left out, so lifting the listener pause does not restart
        // it.
        if (s->voice_ != 0 && !s->paused_) {
            backend_->SetPaused(s->voice_, paused);
        }
    }
}

float AudioSystem::listenerGain() const {
    if (listenerPaused_) {
        return 0.0f;
    }
    // With no listener registered, sound stays audible; the gain drops to 0 only when there are
    // listeners and none is active and enabled.
    if (!listeners_.empty()) {
        bool any = std::any_of(listeners_.begin(), listeners_.end(),
                               [](const AudioListener* l) { return l->isActiveAndEnabled(); });
        if (!any) {
            return 0.0f;
        }
    }
    return listenerVolume_;
}

void AudioSystem::Step(double realSeconds) {
    if (appPaused_) {
        return;
    }
    backend_->Step(realSeconds);
    for (AudioSource* s : sources_) {
        s->RefreshGain(*this);
    }
}

void AudioSystem::Unregister(AudioSource* source) {
    std::erase(sources_, source);
}

void AudioSystem::Unregister(AudioListener* listener) {
    std::erase(listeners_, listener);
}

}  // namespace engine
