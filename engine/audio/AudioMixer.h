#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixer;

// A bus that sources output to; its volume is one named mixer parameter.
class AudioMixerGroup {
public:
    AudioMixerGroup(AudioMixer& mixer, std::string name, std::string volumeParameter)
        : mixer_(&mixer), name_(std::move(name)), volumeParameter_(std::move(volumeParameter)) {}

    const std::string& name() const { return name_; }
    const std::string& volumeParameter() const { return volumeParameter_; }
    AudioMixer& mixer() const { return *mixer_; }
    // Linear gain of the group's volume parameter.
    float gain() const;

private:
    AudioMixer* mixer_;
    std::string name_;
    std::string volumeParameter_;
};

// Named volume parameters in decibels; a group's gain is 10^(dB/20).
class AudioMixer {
public:
    explicit AudioMixer(std::string name = "Master") : name_(std::move(name)) {}
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    const std::string& name() const { return name_; }

    // Adds a group and exposes its volume parameter at 0 dB (kept if already exposed).
    AudioMixerGroup* AddGroup(std::string name, std::string volumeParameter);
    AudioMixerGroup* FindGroup(std::string_view name) const;
    const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }

    void ExposeParameter(std::string name, float decibels = 0.0f);
    // False (and nothing changes) for a parameter that is not exposed.
    bool SetFloat(std::string_view parameter, float decibels);
    bool GetFloat(std::string_view parameter, float& decibels) const;
    // 1 for a parameter that is not exposed.
    float ParameterGain(std::string_view parameter) const;

    // Bumped on every change so sources know to refresh their gain.
    uint64_t revision() const { return revision_; }

    static float DecibelsToGain(float decibels);
    // Silence maps to -80 dB instead of minus infinity.
    static float GainToDecibels(float gain);

private:
    std::string name_;
    std::map<std::string, float, std::less<>> parameters_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    uint64_t revision_ = 1;
};

}  // namespace engine
