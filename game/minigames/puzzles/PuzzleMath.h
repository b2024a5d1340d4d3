#pragma once

#include <cmath>

namespace game::Orvo {

// Whole degrees and game numbers round to the nearest whole number with
// halves to the even neighbour (2.5 gives 2, 7.5 gives 8).
inline int RoundHalfEven(double value) {
    double r = std::round(value);
    if (std::fabs(value - std::trunc(value)) == 0.5) {
        r = 2.0 * std::round(value / 2.0);
    }
    return static_cast<int>(r);
}

// An angle in degrees as an Euler z reads it: 0 up to (not including) 360.
inline float NormalizeAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) {
        a += 360.0f;
    }
    return a >= 360.0f ? 0.0f : a;
}

}  // namespace game::Orvo
