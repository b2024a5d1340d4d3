/*
 * Passes the static volume and pause on to the current AudioSystem, and keeps each awake listener
 * registered there until it is destroyed.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace engine {

float AudioListener::volume() {
    return AudioSystem::Current().listenerVolume();
}
void AudioListener::SetVolume(float volume) {
    AudioSystem::Current().SetListenerVolume(volume);
}
bool AudioListener::pause() {
    return AudioSystem::Current().listenerPaused();
}
void AudioListener::SetPause(bool paused) {
    AudioSystem::Current().SetListenerPaused(paused);
}

void AudioListener::Awake() {
    AudioSystem::Current().Register(this);
    registered_ = true;
}

// Nothing to do here: listenerGain asks the listeners for their enabled state itself.
void AudioListener::OnEnable() {}
void AudioListener::OnDisable() {}

void AudioListener::OnDestroy() {
    if (!registered_) {
        return;
    }
    // Current() is avoided because it could install a new system during teardown.
    if (AudioSystem* s = AudioSystem::IfInstalled()) {
        s->Unregister(this);
    }
    registered_ = false;
}

}  // namespace engine
