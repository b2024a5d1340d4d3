#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

using VoiceId = uint64_t;

struct VoiceParams {
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    double startTime = 0.0;
    // Streamed on the single music channel instead of as a decoded effect.
    bool music = false;
};

// What actually makes sound. A voice is one playback of a clip; ids are never reused.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual std::string_view name() const = 0;
    // 0 when the clip cannot be played.
    virtual VoiceId Play(const AudioClipPtr& clip, const VoiceParams& params) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // False once the voice ended, was stopped or is paused.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual bool IsPaused(VoiceId voice) const = 0;
    virtual double Position(VoiceId voice) const = 0;
    virtual void Seek(VoiceId voice, double seconds) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    // The whole app going to the background and back.
    virtual void SetAllPaused(bool paused) = 0;
    // Once a frame with the real (unscaled) frame time.
    virtual void Step(double /*realSeconds*/) {}
};

}  // namespace engine
