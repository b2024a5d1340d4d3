#pragma once

#include <cstdint>
#include <random>

namespace engine {

// Seedable random source. Integer ranges exclude the maximum (and give the
// minimum when max <= min); float ranges include both ends.
class Random {
public:
    explicit Random(uint64_t seed = 0x5EEDULL) : gen_(seed) {}

    void Seed(uint64_t seed) { gen_.seed(seed); }
    int Range(int min, int maxExclusive);
    float Range(float min, float maxInclusive);
    float Value() { return Range(0.0f, 1.0f); }
    bool Chance(float probability) { return Value() < probability; }

    // The shared source of the game, seeded at start (tests seed it).
    static Random& Global();
    static void InitState(uint64_t seed) { Global().Seed(seed); }

private:
    std::mt19937_64 gen_;
};

}  // namespace engine
