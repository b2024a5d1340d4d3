#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <cstdint>

namespace engine {

class AudioMixerGroup;
class AudioSystem;

// Plays one clip at a time through the engine's audio backend.
class AudioSource : public Component {
public:
    AudioSource() = default;

    const AudioClipPtr& clip() const { return clip_; }
    void SetClip(AudioClipPtr clip);
    float volume() const { return volume_; }
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    void SetPitch(float pitch) { pitch_ = pitch; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    AudioMixerGroup* outputAudioMixerGroup() const { return group_; }
    void SetOutputAudioMixerGroup(AudioMixerGroup* group);
    // Long tracks stream on the backend's single music channel.
    bool streamed() const { return streamed_; }
    void SetStreamed(bool streamed) { streamed_ = streamed; }

    // Starts from the position set while stopped (0 otherwise), restarting if playing.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;

    // Seconds into the clip; set while stopped, the next Play starts there.
    double time() const;
    void SetTime(double seconds);

    // Volume after group, listener and mute.
    float EffectiveGain() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    void RefreshGain(AudioSystem& system);
    // The system and voice, or nothing when the voice's system is gone.
    AudioSystem* VoiceSystem() const;
    void StopVoice();

    AudioClipPtr clip_;
    AudioMixerGroup* group_ = nullptr;
    uint64_t systemId_ = 0;  // the system that owns voice_
    VoiceId voice_ = 0;
    double pendingTime_ = 0.0;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float appliedGain_ = -1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = false;
    bool streamed_ = false;
    bool paused_ = false;
};

}  // namespace engine
