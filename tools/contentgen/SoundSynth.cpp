#include "tools/contentgen/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace contentgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

void Put16(engine::Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xff));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(engine::Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xff));
    }
}
void PutTag(engine::Bytes& b, const char* tag) {
    // Byte by byte: gcc 12 mistakes a range insert into a reserved vector for an overflow.
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<uint8_t>(tag[i]));
    }
}

// A plucked note with a soft attack and exponential decay, added into `out`.
void Note(std::vector<float>& out, double start, double length, double freq, double gain) {
    size_t s0 = static_cast<size_t>(start * SoundSynth::kSampleRate);
    size_t n = static_cast<size_t>(length * SoundSynth::kSampleRate);
    for (size_t i = 0; i < n && s0 + i < out.size(); ++i) {
        double t = static_cast<double>(i) / SoundSynth::kSampleRate;
        double env = std::min(1.0, t / 0.01) * std::exp(-3.5 * t / length);
        double v = std::sin(2 * kPi * freq * t) + 0.3 * std::sin(4 * kPi * freq * t) +
                   0.1 * std::sin(6 * kPi * freq * t);
        out[s0 + i] += static_cast<float>(gain * env * v);
    }
}

double Semitone(double base, int steps) {
    return base * std::pow(2.0, steps / 12.0);
}

}  // namespace

engine::Bytes SoundSynth::Wav(const std::vector<float>& samples) {
    engine::Bytes b;
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    PutTag(b, "RIFF");
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, 1);  // mono
    Put32(b, kSampleRate);
    Put32(b, kSampleRate * 2);
    Put16(b, 2);
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    for (float s : samples) {
        float c = std::clamp(s, -1.0f, 1.0f);
        Put16(b, static_cast<uint16_t>(static_cast<int16_t>(c * 32000.0f)));
    }
    return b;
}

engine::Bytes SoundSynth::Make(std::string_view kind, unsigned seed, double seconds) {
    std::mt19937 rng(seed);
    std::vector<float> out(static_cast<size_t>(seconds * kSampleRate), 0.0f);
    const double base = 330.0 * std::pow(2.0, static_cast<double>(seed % 7) / 12.0);
    if (kind == "click") {
        std::uniform_real_distribution<float> noise(-1, 1);
        for (size_t i = 0; i < out.size(); ++i) {
            double t = static_cast<double>(i) / kSampleRate;
            out[i] = static_cast<float>(
                std::exp(-t * 90) * (0.6 * std::sin(2 * kPi * base * 3 * t) + 0.3 * noise(rng)));
        }
    } else if (kind == "whoosh") {
        std::uniform_real_distribution<float> noise(-1, 1);
        float lp = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            double t = static_cast<double>(i) / static_cast<double>(out.size());
            lp += 0.08f * (noise(rng) - lp);
            out[i] = static_cast<float>(std::sin(kPi * t) * lp * 2.0);
        }
    } else if (kind == "chime") {
        Note(out, 0.0, seconds, Semitone(base, 12), 0.35);
        Note(out, 0.08, seconds - 0.08, Semitone(base, 16), 0.3);
        Note(out, 0.16, seconds - 0.16, Semitone(base, 19), 0.25);
    } else if (kind == "fanfare") {
        const int steps[] = {0, 4, 7, 12};
        for (int i = 0; i < 4; ++i) {
            Note(out, i * seconds / 5, seconds / 2, Semitone(base, steps[i]), 0.3);
        }
    } else if (kind == "music") {
        // A pentatonic melody over a bass line; the length is a whole number of bars.
        const int scale[] = {0, 2, 4, 7, 9, 12, 14};
        std::uniform_int_distribution<int> pick(0, 6);
        const double beat = 0.4;
        int beats = static_cast<int>(seconds / beat);
        for (int i = 0; i < beats; ++i) {
            if (i % 4 == 0) {
                Note(out, i * beat, beat * 4, Semitone(base / 4, scale[pick(rng) % 3]), 0.25);
            }
            if (pick(rng) != 0) {
                Note(out, i * beat, beat * 1.5, Semitone(base, scale[pick(rng)]), 0.18);
            }
        }
    } else {
        Note(out, 0.0, seconds, base, 0.4);
    }
    return Wav(out);
}

}  // namespace contentgen
