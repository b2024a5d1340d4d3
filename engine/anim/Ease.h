#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class EaseType {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    Custom,  // an AnimationCurve set on the tween
};

// Easing functions over t in [0, 1]. Every ease maps 0 to 0 and 1 to 1 exactly,
// so a tween lands on its end value.
class Ease {
public:
    static constexpr float kDefaultOvershoot = 1.70158f;

    static float Evaluate(EaseType type, float t, float overshoot = kDefaultOvershoot);

    // Names as content writes them: "linear", "easeOutBack", "OutBack",
    // "out_back", "EASE_IN_OUT_QUAD" (case, "ease" prefix, '_' and '-' ignored).
    static std::optional<EaseType> FromName(std::string_view name);
    static std::string_view Name(EaseType type);

    static float OutBounce(float t);
};

}  // namespace engine
