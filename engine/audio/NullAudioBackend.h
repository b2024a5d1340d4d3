#pragma once

#include "engine/audio/AudioBackend.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

// Plays nothing, but voices advance with real frame time and end or loop at
// the clip's length, and every start and stop is recorded for tests.
class NullAudioBackend final : public AudioBackend {
public:
    struct Event {
        enum class Kind { Started, Stopped, Ended };
        Kind kind;
        std::string clip;
        double position;  // where the voice started or stopped
        bool music;
    };

    std::string_view name() const override { return "null"; }
    VoiceId Play(const AudioClipPtr& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    bool IsPaused(VoiceId voice) const override;
    double Position(VoiceId voice) const override;
    void Seek(VoiceId voice, double seconds) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetAllPaused(bool paused) override { allPaused_ = paused; }
    void Step(double realSeconds) override;

    const std::vector<Event>& events() const { return events_; }
    // "sound X started", "sound X stopped", "sound X ended", in order.
    std::vector<std::string> log() const;
    int StartCount(std::string_view clip) const;
    bool WasStarted(std::string_view clip) const { return StartCount(clip) > 0; }
    void ClearLog() { events_.clear(); }
    // Gain of the newest voice of that clip still playing; -1 when none.
    float CurrentGain(std::string_view clip) const;
    size_t PlayingCount() const;

private:
    struct Voice {
        AudioClipPtr clip;
        VoiceParams params;
        double position = 0.0;
        bool playing = true;
        bool paused = false;
    };

    std::map<VoiceId, Voice> voices_;
    std::vector<Event> events_;
    VoiceId nextId_ = 1;
    bool allPaused_ = false;
};

}  // namespace engine
