/*
 * Computes easing curves and converts between their names and EaseType values. Evaluate settles
 * both ends before choosing a formula, so the formulas need not land exactly on 0 and 1. Many
 * shapes are derived by mirroring: an Out form is its In form turned about the centre, and an
 * in-out form joins two half-size copies. One name table serves lookup in both directions.
 */
#include "engine/anim/Ease.h"

#include "engine/core/Math.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace engine {
namespace {

struct NamedEase {
    std::string_view name;
    EaseType type;
};

// Custom is absent, so FromName does not recognise it and Name handles it separately. The array
// size must match the entries: a larger one would add empty names that match an empty key.
constexpr std::array<NamedEase, 24> kNames{{
    {"Linear", EaseType::Linear},         {"InQuad", EaseType::InQuad},
    {"OutQuad", EaseType::OutQuad},       {"InOutQuad", EaseType::InOutQuad},
    {"InCubic", EaseType::InCubic},       {"OutCubic", EaseType::OutCubic},
    {"InOutCubic", EaseType::InOutCubic}, {"InQuart", EaseType::InQuart},
    {"OutQuart", EaseType::OutQuart},     {"InOutQuart", EaseType::InOutQuart},
    {"InQuint", EaseType::InQuint},       {"OutQuint", EaseType::OutQuint},
    {"InOutQuint", EaseType::InOutQuint}, {"InSine", EaseType::InSine},
    {"OutSine", EaseType::OutSine},       {"InOutSine", EaseType::InOutSine},
    {"InBack", EaseType::InBack},         {"OutBack", EaseType::OutBack},
    {"InOutBack", EaseType::InOutBack},   {"InBounce", EaseType::InBounce},
    {"OutBounce", EaseType::OutBounce},   {"InOutBounce", EaseType::InOutBounce},
    {"InElastic", EaseType::InElastic},   {"OutElastic", EaseType::OutElastic},
}};

// Separators go first and the prefix after, so "EASE_IN_OUT_QUAD" becomes "easeinoutquad" and then
// "inoutquad". The unsigned char cast is needed because tolower is undefined for negative values
// other than EOF.
std::string Normalise(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == '_' || c == '-' || c == ' ') {
            continue;
        }
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    if (out.rfind("ease", 0) == 0) {
        out.erase(0, 4);
    }
    return out;
}

// The first half runs the In form at double speed and half height; the second half is its mirror
// image. At t = 0.75 the result is 1 - in(0.5) * 0.5.
float InOut(float (*in)(float), float t) {
    return t < 0.5f ? in(t * 2.0f) * 0.5f : 1.0f - in((1.0f - t) * 2.0f) * 0.5f;
}

float Pow(float t, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i) {
        r *= t;
    }
    return r;
}

// Mirrors Pow: for t = 0.25 and n = 2 it gives 1 - 0.75 * 0.75 = 0.4375.
float OutPow(float t, int n) {
    return 1.0f - Pow(1.0f - t, n);
}

float InOutPow(float t, int n) {
    return t < 0.5f ? Pow(2.0f * t, n) * 0.5f : 1.0f - Pow(2.0f - 2.0f * t, n) * 0.5f;
}

// Negative while t is below s / (s + 1), about 0.63 for the default overshoot. With s = 0 this is
// plain t cubed.
float InBack(float t, float s) {
    return t * t * ((s + 1.0f) * t - s);
}

// Equals 1 - InBack(1 - t, s), so it rises above 1 before settling.
float OutBack(float t, float s) {
    float u = t - 1.0f;
    return u * u * ((s + 1.0f) * u + s) + 1.0f;
}

float InBounce(float t) {
    return 1.0f - Ease::OutBounce(1.0f - t);
}

float OutElastic(float t) {
    constexpr float kPeriod = 0.3f;
    // Starts at 0, where the sine is -1, but ends at about 1.0005; Evaluate's end check supplies
    // the exact 1.
    return std::pow(2.0f, -10.0f * t) * std::sin((t - kPeriod / 4.0f) * (2.0f * kPi) / kPeriod) +
           1.0f;
}

float InElastic(float t) {
    return 1.0f - OutElastic(1.0f - t);
}

}  // namespace

// Four parabolas of equal curvature that meet at height 1. The first reaches it at t = 1 / d
// because d * d equals n; the later ones dip to 0.75, 0.9375 and 0.984375.
float Ease::OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Ease::Evaluate(EaseType type, float t, float overshoot) {
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    switch (type) {
        // Custom passes t through unchanged, since no curve is available here.
        case EaseType::Linear:
        case EaseType::Custom:
            return t;
        case EaseType::InQuad:
            return Pow(t, 2);
        case EaseType::OutQuad:
            return OutPow(t, 2);
        case EaseType::InOutQuad:
            return InOutPow(t, 2);
        case EaseType::InCubic:
            return Pow(t, 3);
        case EaseType::OutCubic:
            return OutPow(t, 3);
        case EaseType::InOutCubic:
            return InOutPow(t, 3);
        case EaseType::InQuart:
            return Pow(t, 4);
        case EaseType::OutQuart:
            return OutPow(t, 4);
        case EaseType::InOutQuart:
            return InOutPow(t, 4);
        case EaseType::InQuint:
            return Pow(t, 5);
        case EaseType::OutQuint:
            return OutPow(t, 5);
        case EaseType::InOutQuint:
            return InOutPow(t, 5);
        case EaseType::InSine:
            return 1.0f - std::cos(t * kPi * 0.5f);
        case EaseType::OutSine:
            return std::sin(t * kPi * 0.5f);
        case EaseType::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) * 0.5f;
        case EaseType::InBack:
            return InBack(t, overshoot);
        case EaseType::OutBack:
            return OutBack(t, overshoot);
        case EaseType::InOutBack: {
            // Halving the height would also halve the dip. The larger s restores it: at the
            // default overshoot the dip stays near 0.1, as in InBack.
            float s = overshoot * 1.525f;
            return t < 0.5f ? InBack(t * 2.0f, s) * 0.5f
                            : 0.5f + OutBack(t * 2.0f - 1.0f, s) * 0.5f;
        }
        case EaseType::InBounce:
            return InBounce(t);
        case EaseType::OutBounce:
            return OutBounce(t);
        case EaseType::InOutBounce:
            return InOut(InBounce, t);
        case EaseType::InElastic:
            return InElastic(t);
        case EaseType::OutElastic:
            return OutElastic(t);
    }
    return t;
}

std::optional<EaseType> Ease::FromName(std::string_view name) {
    std::string key = Normalise(name);
    for (const auto& n : kNames) {
        if (Normalise(n.name) == key) {
            return n.type;
        }
    }
    return std::nullopt;
}

std::string_view Ease::Name(EaseType type) {
    for (const auto& n : kNames) {
        if (n.type == type) {
            return n.name;
        }
    }
    return type == EaseType::Custom ? "Custom" : "Linear";
}

}  // namespace engine
