/*
 * Builds sound clips from sine waves and filtered noise and packs them as WAV bytes. Make seeds
 * one random generator, takes a base pitch from the same seed and allocates a silent float buffer
 * of the clip's length; the kind picks the recipe that fills it, and Wav turns the result into
 * bytes. Recipes made of overlapping notes add into the buffer, so it has to start at zero, while
 * single-voice ones overwrite it. Samples stay unclamped floats until Wav, so the gains of
 * overlapping voices decide whether a clip distorts.
 */
#include "tools/contentgen/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace contentgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// WAV fields are little-endian, so the low byte goes first: 0x1234 is written as 34 12.
void Put16(engine::Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xff));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(engine::Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xff));
    }
}
// Four characters go out without a terminator, which is why the shorter "fmt " carries a trailing
// space.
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
    // The second test cuts a note that would run past the clip, so callers may start notes close
    // to the end.
    for (size_t i = 0; i < n && s0 + i < out.size(); ++i) {
        double t = static_cast<double>(i) / SoundSynth::kSampleRate;
        // The gain climbs for 10 ms to avoid a click at the start. The decay is scaled by the
        // note's own length: at t = length, exp(-3.5) leaves about 3% whatever the duration.
        double env = std::min(1.0, t / 0.01) * std::exp(-3.5 * t / length);
        double v = std::sin(2 * kPi * freq * t) + 0.3 * std::sin(4 * kPi * freq * t) +
                   0.1 * std::sin(6 * kPi * freq * t);
        out[s0 + i] += static_cast<float>(gain * env * v);
    }
}

// Twelve steps double the frequency: base 330 with 12 steps gives 660 Hz.
double Semitone(double base, int steps) {
    return base * std::pow(2.0, steps / 12.0);
}

double SampleTime(size_t i) {
    return static_cast<double>(i) / SoundSynth::kSampleRate;
}

// A slow pad of two alternating chords over a soft noise bed. Each chord
// swells in and out within its bar, so the end meets the start without a click.
void Ambient(std::vector<float>& out, std::mt19937& rng, double base) {
    const double bar = static_cast<double>(out.size()) / SoundSynth::kSampleRate / 2.0;
    const int chords[2][3] = {{0, 7, 16}, {5, 9, 12}};
    for (int c = 0; c < 2; ++c) {
        size_t s0 = static_cast<size_t>(c * bar * SoundSynth::kSampleRate);
        size_t n = static_cast<size_t>(bar * SoundSynth::kSampleRate);
        for (int step : chords[c]) {
            double freq = Semitone(base / 2, step);
            for (size_t i = 0; i < n && s0 + i < out.size(); ++i) {
                double t = SampleTime(i);
                // Squared below, this is zero with zero slope at both ends of the bar, so the
                // chords can change without overlapping.
                double env = std::sin(kPi * t / bar);
                out[s0 + i] += static_cast<float>(0.09 * env * env * std::sin(2 * kPi * freq * t));
            }
        }
    }
    std::uniform_real_distribution<float> noise(-1, 1);
    float lp = 0;
    for (float& v : out) {
        // One-pole low-pass: the value moves 2% of the way towards each new random sample, which
        // leaves only a low rumble. A larger factor, as in the other recipes, lets more of the
        // highs through.
        lp += 0.02f * (noise(rng) - lp);
        v += 0.25f * lp;
    }
}

// A dull, low knock: the press that does nothing.
void Thud(std::vector<float>& out, std::mt19937& rng, double base) {
    std::uniform_real_distribution<float> noise(-1, 1);
    float lp = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = SampleTime(i);
        lp += 0.15f * (noise(rng) - lp);
        out[i] = static_cast<float>(std::exp(-t * 40) *
                                    (0.7 * std::sin(2 * kPi * base / 3 * t) + 0.4 * lp));
    }
}

// Two short rasping pulses: a tap that missed.
void Buzz(std::vector<float>& out, double base) {
    const double length = static_cast<double>(out.size()) / SoundSynth::kSampleRate;
    const double freq = base / 2.5;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = SampleTime(i);
        // The pulse sounds for 0.4 of the clip in each half and rests for 0.1. In a 0.5 s clip
        // that is sound at 0 to 0.2 s and at 0.25 to 0.45 s.
        double pulse = std::fmod(t, length / 2) < length * 0.4 ? 1.0 : 0.0;
        double square = std::sin(2 * kPi * freq * t) >= 0 ? 1.0 : -1.0;
        double saw = 2.0 * std::fmod(t * freq * 1.5, 1.0) - 1.0;
        out[i] = static_cast<float>(pulse * 0.22 * (square + 0.5 * saw));
    }
}

// Tick and tock of a clock, a half of the clip apart.
void Tick(std::vector<float>& out, double base) {
    const double half = static_cast<double>(out.size()) / SoundSynth::kSampleRate / 2;
    for (int k = 0; k < 2; ++k) {
        size_t s0 = static_cast<size_t>(k * half * SoundSynth::kSampleRate);
        double freq = k == 0 ? base * 4 : base * 3;
        // The second limit keeps the tick inside its own half, so it can't ring into the tock.
        for (size_t i = 0; s0 + i < out.size() && i < out.size() / 2; ++i) {
            double t = SampleTime(i);
            out[s0 + i] +=
                static_cast<float>(0.5 * std::exp(-t * 160) * std::sin(2 * kPi * freq * t));
        }
    }
}

// A glide of an octave up (a sector is picked) or down (it is let go).
void Sweep(std::vector<float>& out, double base, bool up) {
    const double length = static_cast<double>(out.size()) / SoundSynth::kSampleRate;
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = SampleTime(i);
        double x = t / length;
        double freq = base * std::pow(2.0, up ? x : 1.0 - x);
        // The phase is summed step by step because the frequency changes; sin(2 * pi * freq * t)
        // with a moving freq would bend the pitch further than intended.
        phase += 2 * kPi * freq / SoundSynth::kSampleRate;
        double env = std::min(1.0, t / 0.01) * (1.0 - x);
        out[i] = static_cast<float>(0.35 * env * (std::sin(phase) + 0.25 * std::sin(2 * phase)));
    }
}

// A bubble-like blip that bends upwards: a speech bubble appears.
void Pop(std::vector<float>& out, double base) {
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = SampleTime(i);
        // Starts at base and levels off towards three times base. After 0.04 s the factor is 1 + 2
        // * 0.63, so 330 Hz has risen to about 747 Hz.
        double freq = base * (1.0 + 2.0 * (1.0 - std::exp(-t * 25)));
        phase += 2 * kPi * freq / SoundSynth::kSampleRate;
        out[i] = static_cast<float>(0.4 * std::min(1.0, t / 0.005) * std::exp(-t * 14) *
                                    std::sin(phase));
    }
}

}  // namespace

engine::Bytes SoundSynth::Wav(const std::vector<float>& samples) {
    engine::Bytes b;
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    PutTag(b, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes. One second of
    // sound has 44100 data bytes and a size of 44136.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, 1);  // mono
    Put32(b, kSampleRate);
    // Bytes per second, then bytes per sample frame and bits per sample; these must change
    // together with the channel count or sample width.
    Put32(b, kSampleRate * 2);
    Put16(b, 2);
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    for (float s : samples) {
        // Clamping comes before the cast because a float outside the int16_t range has no defined
        // conversion.
        float c = std::clamp(s, -1.0f, 1.0f);
        Put16(b, static_cast<uint16_t>(static_cast<int16_t>(c * 32000.0f)));
    }
    return b;
}

engine::Bytes SoundSynth::Make(std::string_view kind, unsigned seed, double seconds) {
    std::mt19937 rng(seed);
    std::vector<float> out(static_cast<size_t>(seconds * kSampleRate), 0.0f);
    // Seeds that differ by a multiple of 7 share a pitch; the steps are semitones, so seed 9 gives
    // 330 * 2^(2/12), about 370 Hz.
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
            // Here t is the fraction of the clip from 0 to 1, not seconds, so the swell fits any
            // length.
            double t = static_cast<double>(i) / static_cast<double>(out.size());
            lp += 0.08f * (noise(rng) - lp);
            out[i] = static_cast<float>(std::sin(kPi * t) * lp * 2.0);
        }
    } else if (kind == "chime") {
        // A major triad an octave above base. Each later note is shortened by its delay, so the
        // three end together.
        Note(out, 0.0, seconds, Semitone(base, 12), 0.35);
        Note(out, 0.08, seconds - 0.08, Semitone(base, 16), 0.3);
        Note(out, 0.16, seconds - 0.16, Semitone(base, 19), 0.25);
    } else if (kind == "fanfare") {
        const int steps[] = {0, 4, 7, 12};
        for (int i = 0; i < 4; ++i) {
            // In a 1 s clip the notes start at 0, 0.2, 0.4 and 0.6 s and last 0.5 s; Note cuts the
            // last one at the end.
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
                // The remainder limits the bass to the three lowest steps, two octaves below the
                // melody.
                Note(out, i * beat, beat * 4, Semitone(base / 4, scale[pick(rng) % 3]), 0.25);
            }
            // One draw in seven leaves a rest. The draws share one generator, so adding or
            // removing one changes the rest of the tune.
            if (pick(rng) != 0) {
                Note(out, i * beat, beat * 1.5, Semitone(base, scale[pick(rng)]), 0.18);
            }
        }
    } else if (kind == "ambient") {
        Ambient(out, rng, base);
    } else if (kind == "thud") {
        Thud(out, rng, base);
    } else if (kind == "buzz") {
        Buzz(out, base);
    } else if (kind == "tick") {
        Tick(out, base);
    } else if (kind == "rise" || kind == "fall") {
        Sweep(out, base, kind == "rise");
    } else if (kind == "pop") {
        Pop(out, base);
    } else {
        // Serves "tone", and also any kind not matched above, without reporting it.
        Note(out, 0.0, seconds, base, 0.4);
    }
    return Wav(out);
}

}  // namespace contentgen
