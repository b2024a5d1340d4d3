/*
 * Draws random numbers and derives separate seeded sources for named features. The run seed and a
 * start count per id are shared process-wide, and each new stream mixes both with a hash of the
 * id. Nothing here locks that state.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <string>
#include <unordered_map>

namespace engine {

namespace {

struct StreamState {
    uint64_t runSeed = Random::kDefaultSeed;
    std::unordered_map<std::string, uint64_t> starts;
};

StreamState& Streams() {
    static StreamState state;
    return state;
}

uint64_t SplitMix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// FNV-1a: stable across runs and builds, unlike std::hash.
uint64_t HashId(std::string_view id) {
    uint64_t h = 0xCBF29CE484222325ULL;
    for (unsigned char c : id) {
        h ^= c;
        h *= 0x100000001B3ULL;
    }
    return h;
}

}  // namespace

int Random::Range(int min, int maxExclusive) {
    // An empty range returns without drawing, so the generator does not advance.
    if (maxExclusive <= min) {
        return min;
    }
    std::uniform_int_distribution<int64_t> dist(min, static_cast<int64_t>(maxExclusive) - 1);
    return static_cast<int>(dist(gen_));
}

float Random::Range(float min, float maxInclusive) {
    if (maxInclusive <= min) {
        return min;
    }
    // uniform_real_distribution excludes its upper end; step it up one ulp.
    std::uniform_real_distribution<float> dist(min, std::nextafter(maxInclusive, INFINITY));
    float v = dist(gen_);
    // Rounding inside the distribution may land on the stepped-up bound, so the result is capped.
    return v > maxInclusive ? maxInclusive : v;
}

Random& Random::Global() {
    static Random global;
    return global;
}

// Use this to restart a run: calling Seed on Global() leaves the run seed and the stream counts as
// they were.
void Random::InitState(uint64_t seed) {
    Global().Seed(seed);
    StreamState& streams = Streams();
    streams.runSeed = seed;
    streams.starts.clear();
}

uint64_t Random::StreamSeed(uint64_t runSeed, std::string_view id, uint64_t start) {
    return SplitMix(SplitMix(SplitMix(runSeed) ^ HashId(id)) + start);
}

Random Random::Stream(std::string_view id) {
    StreamState& streams = Streams();
    // A new id starts at 0. The seed uses the count before the increment, so the first two streams
    // of an id get starts 0 and 1.
    uint64_t& starts = streams.starts[std::string(id)];
    Random stream(StreamSeed(streams.runSeed, id, starts));
    ++starts;
    return stream;
}

}  // namespace engine
