#include "engine/core/Random.h"

#include <cmath>

namespace engine {

int Random::Range(int min, int maxExclusive) {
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
    return v > maxInclusive ? maxInclusive : v;
}

Random& Random::Global() {
    static Random global;
    return global;
}

}  // namespace engine
