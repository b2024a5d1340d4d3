/*
 * Drives one backend voice at a time for a clip. Play registers the source with the current
 * AudioSystem, hands the backend its parameters and keeps the returned voice; later calls act on
 * that voice only while the system that made it is still installed. The position comes from the
 * voice while there is one and from pendingTime_ otherwise. The system calls RefreshGain as it
 * steps, so that mixer and listener changes are followed.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"

#include <algorithm>

namespace engine {

AudioSystem* AudioSource::VoiceSystem() const {
    // IfInstalled comes first because it may destroy a dead system, whose destructor sets
    // systemId_ to 0. Ids start at 1, so 0 matches no system.
    AudioSystem* s = AudioSystem::IfInstalled();
    return (s != nullptr && s->id() == systemId_) ? s : nullptr;
}

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == clip_) {
        return;
    }
    StopVoice();
    clip_ = std::move(clip);
    pendingTime_ = 0.0;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (AudioSystem* s = VoiceSystem()) {
        RefreshGain(*s);
    }
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (AudioSystem* s = VoiceSystem()) {
        RefreshGain(*s);
    }
}

void AudioSource::SetOutputAudioMixerGroup(AudioMixerGroup* group) {
    group_ = group;
    if (AudioSystem* s = VoiceSystem()) {
        RefreshGain(*s);
    }
}

float AudioSource::EffectiveGain() const {
    if (mute_) {
        return 0.0f;
    }
    float gain = volume_;
    if (group_ != nullptr) {
        gain *= group_->gain();
    }
    if (AudioSystem* s = AudioSystem::IfInstalled()) {
        gain *= s->listenerGain();
    }
    return gain;
}

void AudioSource::Play() {
    if (!clip_) {
        return;
    }
    AudioSystem& system = AudioSystem::Current();
    StopVoice();
    // Registered once per system, so repeated plays add no duplicates.
    if (systemId_ != system.id()) {
        system.Register(this);
        systemId_ = system.id();
    }
    // Pitch, loop and streaming are read only here; a change during playback waits for the next
    // Play.
    VoiceParams p;
    p.gain = EffectiveGain();
    p.pitch = pitch_;
    p.loop = loop_;
    p.startTime = pendingTime_;
    p.music = streamed_;
    pendingTime_ = 0.0;
    paused_ = false;
    voice_ = system.backend().Play(clip_, p);
    appliedGain_ = p.gain;
    // paused_ stays false so that SetListenerPaused(false) will resume this voice.
    if (voice_ != 0 && system.listenerPaused()) {
        system.backend().SetPaused(voice_, true);
    }
}

void AudioSource::StopVoice() {
    if (voice_ == 0) {
        return;
    }
    if (AudioSystem* s = VoiceSystem()) {
        s->backend().Stop(voice_);
    }
    voice_ = 0;
    paused_ = false;
}

void AudioSource::Stop() {
    StopVoice();
    pendingTime_ = 0.0;
}

void AudioSource::Pause() {
    AudioSystem* s = VoiceSystem();
    if (s != nullptr && voice_ != 0) {
        s->backend().SetPaused(voice_, true);
        paused_ = true;
    }
}

void AudioSource::UnPause() {
    AudioSystem* s = VoiceSystem();
    if (s != nullptr && voice_ != 0 && paused_) {
        paused_ = false;
        // Under a listener pause only the flag is cleared; SetListenerPaused(false) resumes the
        // voice later.
        if (!s->listenerPaused()) {
            s->backend().SetPaused(voice_, false);
        }
    }
}

bool AudioSource::isPlaying() const {
    AudioSystem* s = VoiceSystem();
    return s != nullptr && voice_ != 0 && s->backend().IsPlaying(voice_);
}

double AudioSource::time() const {
    AudioSystem* s = VoiceSystem();
    if (s != nullptr && voice_ != 0) {
        return s->backend().Position(voice_);
    }
    return pendingTime_;
}

void AudioSource::SetTime(double seconds) {
    double length = clip_ ? clip_->length() : 0.0;
    seconds = std::clamp(seconds, 0.0, length);
    AudioSystem* s = VoiceSystem();
    // A paused voice does not count as playing but can still be moved, hence both checks. An ended
    // one is dropped and the position kept for the next Play.
    if (s != nullptr && voice_ != 0 &&
        (s->backend().IsPlaying(voice_) || s->backend().IsPaused(voice_))) {
        s->backend().Seek(voice_, seconds);
        return;
    }
    StopVoice();
    pendingTime_ = seconds;
}

void AudioSource::RefreshGain(AudioSystem& system) {
    if (voice_ == 0 || system.id() != systemId_) {
        return;
    }
    float gain = EffectiveGain();
    if (gain != appliedGain_) {
        system.backend().SetGain(voice_, gain);
        appliedGain_ = gain;
    }
}

void AudioSource::Awake() {}

void AudioSource::OnEnable() {
    if (playOnAwake_) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    StopVoice();
    // Sources register only in Play, so one that never played still has id 0 and skips this.
    if (AudioSystem* s = AudioSystem::IfInstalled(); s != nullptr && s->id() == systemId_) {
        s->Unregister(this);
    }
    systemId_ = 0;
}

}  // namespace engine
