/*
 * Keeps volume parameters in decibels by name, and groups that each refer to one of them. A group
 * stores no gain: it looks its parameter up on each call, so SetFloat acts at once on all groups
 * sharing that name.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

namespace engine {

float AudioMixerGroup::gain() const {
    return mixer_->ParameterGain(volumeParameter_);
}

AudioMixerGroup* AudioMixer::AddGroup(std::string name, std::string volumeParameter) {
    // An existing group is returned unchanged, and the volumeParameter passed in is ignored.
    if (AudioMixerGroup* existing = FindGroup(name)) {
        return existing;
    }
    if (!volumeParameter.empty() && parameters_.find(volumeParameter) == parameters_.end()) {
        parameters_.emplace(volumeParameter, 0.0f);
    }
    groups_.push_back(
        std::make_unique<AudioMixerGroup>(*this, std::move(name), std::move(volumeParameter)));
    ++revision_;
    return groups_.back().get();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : groups_) {
        if (g->name() == name) {
            return g.get();
        }
    }
    return nullptr;
}

void AudioMixer::ExposeParameter(std::string name, float decibels) {
    parameters_[std::move(name)] = decibels;
    ++revision_;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    auto it = parameters_.find(parameter);
    // A NaN gain differs even from itself, so AudioSource::RefreshGain would send it to the
    // backend again on each call.
    if (it == parameters_.end() || std::isnan(decibels)) {
        return false;
    }
    it->second = decibels;
    ++revision_;
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    auto it = parameters_.find(parameter);
    if (it == parameters_.end()) {
        return false;
    }
    decibels = it->second;
    return true;
}

float AudioMixer::ParameterGain(std::string_view parameter) const {
    auto it = parameters_.find(parameter);
    return it == parameters_.end() ? 1.0f : DecibelsToGain(it->second);
}

float AudioMixer::DecibelsToGain(float decibels) {
    return std::pow(10.0f, decibels / 20.0f);
}

float AudioMixer::GainToDecibels(float gain) {
    // A gain of 0.0001 is -80 dB, so the cut-off joins the curve without a jump; 0.1 gives -20 dB.
    if (gain <= 0.0001f) {
        return -80.0f;
    }
    return 20.0f * std::log10(gain);
}

}  // namespace engine
