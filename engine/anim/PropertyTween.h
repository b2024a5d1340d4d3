#pragma once

#include "engine/anim/Tween.h"
#include "engine/core/Math.h"

#include <functional>
#include <utility>

namespace engine {

namespace detail {
inline float TweenLerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec2 TweenLerp(Vec2 a, Vec2 b, float t) {
    return Vec2::Lerp(a, b, t);
}
inline Vec3 TweenLerp(Vec3 a, Vec3 b, float t) {
    return Vec3::Lerp(a, b, t);
}
inline Color TweenLerp(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}
}  // namespace detail

// Tweens a value of type T (float, Vec2, Vec3, Color) through a setter. The
// start is read through the getter when the delay has passed, unless given.
template <typename T>
class PropertyTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    PropertyTween(Getter getter, Setter setter, T end, double duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    PropertyTween& SetFrom(T start) {
        start_ = start;
        hasFrom_ = true;
        return *this;
    }
    const T& startValue() const { return start_; }
    const T& endValue() const { return end_; }

protected:
    void CaptureStart() override {
        if (!hasFrom_ && getter_) {
            start_ = getter_();
        }
    }
    void Apply(float eased, float /*linear*/) override {
        if (!setter_) {
            return;
        }
        if (eased == 1.0f) {
            setter_(end_);
        } else if (eased == 0.0f) {
            setter_(start_);
        } else {
            setter_(detail::TweenLerp(start_, end_, eased));
        }
    }

private:
    Getter getter_;
    Setter setter_;
    T start_{};
    T end_{};
    bool hasFrom_ = false;
};

// Calls a function with the eased progress (0 .. 1, beyond for overshooting eases).
class FunctionTween final : public Tween {
public:
    FunctionTween(std::function<void(float)> fn, double duration)
        : Tween(duration), fn_(std::move(fn)) {}

protected:
    void Apply(float eased, float /*linear*/) override {
        if (fn_) {
            fn_(eased);
        }
    }

private:
    std::function<void(float)> fn_;
};

}  // namespace engine
