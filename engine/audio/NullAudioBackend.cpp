/*
 * Simulates playback without a device, keeping each voice as an entry in a map and a clock that
 * frame time pushes forward. Play adds a voice under a rising id, Step moves it towards its clip's
 * end, and Stop removes it. A voice that runs out stays in the map, marked as not playing, until
 * Stop is called for it. Starts, stops and natural ends go into one event list in the order they
 * happen, and the log and count queries read that list.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

// Returns 0 for a null clip; real ids start at 1, so 0 can stand for "no voice".
VoiceId NullAudioBackend::Play(const AudioClipPtr& clip, const VoiceParams& params) {
    if (!clip) {
        return 0;
    }
    // The music channel holds one stream, as on the real backend.
    if (params.music) {
        // Collected first: Stop erases from the map being walked.
        std::vector<VoiceId> playingMusic;
        for (const auto& [id, v] : voices_) {
            if (v.playing && v.params.music) {
                playingMusic.push_back(id);
            }
        }
        for (VoiceId id : playingMusic) {
            Stop(id);
        }
    }
    Voice v;
    v.clip = clip;
    v.params = params;
    // A start time beyond the clip is pulled back to its length: 12 s into a 10 s clip becomes 10,
    // and the next running Step then ends or wraps it.
    v.position = std::clamp(params.startTime, 0.0, clip->length());
    VoiceId id = nextId_++;
    events_.push_back({Event::Kind::Started, clip->name(), v.position, params.music});
    voices_.emplace(id, std::move(v));
    return id;
}

void NullAudioBackend::Stop(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) {
        return;
    }
    // A voice that ran out has already logged Ended, so removing it adds no second event.
    if (it->second.playing) {
        events_.push_back({Event::Kind::Stopped, it->second.clip->name(), it->second.position,
                           it->second.params.music});
    }
    voices_.erase(it);
}

// Reads the voice's own pause flag; SetAllPaused does not change the answer.
bool NullAudioBackend::IsPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.playing && !it->second.paused;
}

bool NullAudioBackend::IsPaused(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.playing && it->second.paused;
}

double NullAudioBackend::Position(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0 : it->second.position;
}

void NullAudioBackend::Seek(VoiceId voice, double seconds) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) {
        it->second.position = std::clamp(seconds, 0.0, it->second.clip->length());
    }
}

void NullAudioBackend::SetGain(VoiceId voice, float gain) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) {
        it->second.params.gain = gain;
    }
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
    auto it = voices_.find(voice);
    if (it != voices_.end()) {
        it->second.paused = paused;
    }
}

void NullAudioBackend::Step(double realSeconds) {
    if (allPaused_ || realSeconds <= 0.0) {
        return;
    }
    for (auto& [id, v] : voices_) {
        if (!v.playing || v.paused) {
            continue;
        }
        double length = v.clip->length();
        // A negative pitch counts as 0, so the voice holds its position instead of running
        // backwards.
        v.position += realSeconds * std::max(0.0f, v.params.pitch);
        if (v.position < length) {
            continue;
        }
        // The remainder keeps the overshoot: a 2.5 s clip at 6.0 s continues from 1.0 s. A zero
        // length must not reach fmod, which would give NaN, so such a clip ends even when looping.
        // Wrapping logs no event.
        if (v.params.loop && length > 0.0) {
            v.position = std::fmod(v.position, length);
        } else {
            v.position = length;
            v.playing = false;
            events_.push_back({Event::Kind::Ended, v.clip->name(), length, v.params.music});
        }
    }
}

std::vector<std::string> NullAudioBackend::log() const {
    std::vector<std::string> out;
    out.reserve(events_.size());
    for (const auto& e : events_) {
        const char* what = e.kind == Event::Kind::Started   ? "started"
                           : e.kind == Event::Kind::Stopped ? "stopped"
                                                            : "ended";
        out.push_back("sound " + e.clip + " " + what);
    }
    return out;
}

int NullAudioBackend::StartCount(std::string_view clip) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const Event& e) {
        return e.kind == Event::Kind::Started && e.clip == clip;
    }));
}

float NullAudioBackend::CurrentGain(std::string_view clip) const {
    float gain = -1.0f;
    // Ids rise with every start and the map is ordered by id, so the last match is the newest
    // voice.
    for (const auto& [id, v] : voices_) {
        if (v.playing && v.clip->name() == clip) {
            gain = v.params.gain;
        }
    }
    return gain;
}

// Paused voices are counted too, since pausing leaves `playing` set.
size_t NullAudioBackend::PlayingCount() const {
    return static_cast<size_t>(std::count_if(voices_.begin(), voices_.end(),
                                             [](const auto& kv) { return kv.second.playing; }));
}

}  // namespace engine
