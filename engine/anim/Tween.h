#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Ease.h"
#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <optional>

namespace engine {

class GameObject;
class Sequence;
class TweenHandle;

enum class LoopType { Restart, Yoyo };
enum class TweenTime { Game, Real };  // scaled or unscaled frame time

// One running animation of a value over time, stepped by the TweenManager.
// Configure it right after creation (the setters chain); keep a TweenHandle
// to reach it later. A tween with a target stops silently, without callbacks,
// once the target is destroyed; a deactivated target does not stop it.
class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetEase(EaseType type);
    Tween& SetEase(EaseType type, float overshoot);
    // Progress read from a curve over [0, 1] of the tween's time.
    Tween& SetEase(AnimationCurve curve);
    Tween& SetDelay(double seconds);
    // loops < 0 repeats for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetTime(TweenTime mode);
    Tween& SetIgnoreTimeScale(bool ignore = true) {
        return SetTime(ignore ? TweenTime::Real : TweenTime::Game);
    }
    Tween& SetTarget(Object* target);
    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);

    TweenHandle Handle();

    // Running or waiting for its delay: not killed, not completed.
    bool active() const { return !dead_; }
    bool completed() const { return completed_; }
    bool paused() const { return paused_; }
    bool started() const { return started_; }
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }
    // Stops where it is; no callbacks.
    void Kill();
    // Jumps to the end state and fires OnUpdate and OnComplete once.
    void Complete();

    double duration() const { return duration_; }
    double delay() const { return delay_; }
    int loops() const { return loops_; }
    // Seconds into the current loop, 0 .. duration.
    double elapsed() const { return loopElapsed_; }
    // Linear progress of the current loop (reversed on the way back of a yoyo).
    float progress() const { return linear_; }
    float easedProgress() const { return eased_; }
    TweenTime timeMode() const { return timeMode_; }
    Object* target() const { return target_.Get(); }
    // True when obj is the target, or obj is the GameObject the target belongs to.
    bool Targets(const Object* obj) const;
    bool inSequence() const { return parent_ != nullptr; }

protected:
    explicit Tween(double duration);

    // Once, when the delay has passed: read start values.
    virtual void CaptureStart() {}
    virtual void Apply(float eased, float linear) = 0;
    // Delay, all loops; -1 for infinite.
    double totalDuration() const;

private:
    friend class TweenManager;
    friend class Sequence;

    void Advance(double dt);
    void Goto(double position);
    void ApplyFraction(float linear);
    void Finish();
    bool TargetGone() const { return hasTarget_ && target_.Get() == nullptr; }
    // Calls fn unless the target died; returns false if the tween is dead afterwards.
    bool Fire(const std::function<void()>& fn);
    void ResetForReplay();

    double duration_ = 0.0;
    double delay_ = 0.0;
    double position_ = 0.0;  // seconds since it began, delay included
    double loopElapsed_ = 0.0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    TweenTime timeMode_ = TweenTime::Game;
    EaseType ease_ = EaseType::Linear;
    float overshoot_ = Ease::kDefaultOvershoot;
    std::optional<AnimationCurve> curve_;
    float linear_ = 0.0f;
    float eased_ = 0.0f;

    Ref<Object> target_;
    Ref<GameObject> targetObject_;
    bool hasTarget_ = false;

    std::function<void()> onStart_;
    std::function<void()> onUpdate_;
    std::function<void()> onComplete_;

    Sequence* parent_ = nullptr;
    bool started_ = false;
    bool captured_ = false;
    bool paused_ = false;
    bool dead_ = false;
    bool completed_ = false;
};

// Weak handle to a tween: safe to keep after the tween has ended.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}

    Tween* Get() const {
        auto t = tween_.lock();
        return t && t->active() ? t.get() : nullptr;
    }
    bool IsActive() const { return Get() != nullptr; }
    void Kill() const {
        if (auto t = tween_.lock()) {
            t->Kill();
        }
    }
    void Complete() const {
        if (auto t = tween_.lock()) {
            t->Complete();
        }
    }
    void Reset() { tween_.reset(); }

private:
    std::weak_ptr<Tween> tween_;
};

}  // namespace engine
