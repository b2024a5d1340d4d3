#pragma once

#include "engine/audio/AudioBackend.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

// SDL_mixer: music streams on the mixer's single music channel (seekable, so
// positions can be read and set); effects play as decoded chunks on channels.
// Pitch is not supported by SDL_mixer and is ignored here.
class SdlAudioBackend final : public AudioBackend {
public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;

    // False with a reason when no audio device can be opened.
    bool Open(std::string* error = nullptr);

    std::string_view name() const override { return "sdl"; }
    VoiceId Play(const AudioClipPtr& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    bool IsPaused(VoiceId voice) const override;
    double Position(VoiceId voice) const override;
    void Seek(VoiceId voice, double seconds) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetAllPaused(bool paused) override;
    void Step(double realSeconds) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
