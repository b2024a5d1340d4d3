#pragma once

#include <cstdint>
#include <random>
#include <string_view>

namespace engine {

// Seedable random source. Integer ranges exclude the maximum (and give the
// minimum when max <= min); float ranges include both ends.
class Random {
public:
    explicit Random(uint64_t seed = kDefaultSeed) : gen_(seed) {}

    void Seed(uint64_t seed) { gen_.seed(seed); }
    int Range(int min, int maxExclusive);
    float Range(float min, float maxInclusive);
    float Value() { return Range(0.0f, 1.0f); }
    bool Chance(float probability) { return Value() < probability; }

    // The shared source of the game, seeded at start (tests seed it).
    // Seeding it also restarts the numbering of the streams below.
    static Random& Global();
    static void InitState(uint64_t seed);

    // A source of its own for one feature run (a puzzle, a wheel spin): its
    // seed comes from the run's seed, the id and how many streams that id has
    // started since the seed was set. Draws of other features never shift it,
    // so a seeded play script stays valid, and a replay of the same id draws
    // differently from the play before.
    static Random Stream(std::string_view id);
    // The seed Stream would use for the n-th start (0 first) of the id.
    static uint64_t StreamSeed(uint64_t runSeed, std::string_view id, uint64_t start);

    static constexpr uint64_t kDefaultSeed = 0x5EEDULL;

private:
    std::mt19937_64 gen_;
};

}  // namespace engine
