#pragma once

#include "engine/io/IoResult.h"

#include <string_view>
#include <vector>

namespace contentgen {

// Short generated sounds as 16-bit mono WAV files.
class SoundSynth {
public:
    static constexpr int kSampleRate = 22050;

    // kind: "click", "tone", "chime", "whoosh", "fanfare", "thud", "buzz", "tick",
    // "rise", "fall", "pop" (effects), "music" or "ambient" (loops).
    // `seed` varies pitch and melody so every named sound differs.
    static engine::Bytes Make(std::string_view kind, unsigned seed, double seconds);
    static engine::Bytes Wav(const std::vector<float>& samples);
};

}  // namespace contentgen
