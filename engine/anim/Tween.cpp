/*
 * Turns elapsed seconds into a position on a tween's timeline, and that position into an eased
 * value handed to Apply. Time enters through Advance; Goto then derives delay, loop and fraction
 * from the absolute position rather than from the previous step, which is what lets Complete jump
 * straight to the end. User callbacks can kill the tween, so dead_ is tested again after onStart
 * and onUpdate before going on. Once set, dead_ blocks further stepping until ResetForReplay
 * clears it.
 */
#include "engine/anim/Tween.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <cmath>

namespace engine {
namespace {
// Frame times summed in doubles fall a hair short of round durations.
constexpr double kEndEpsilon = 1e-6;
}  // namespace

Tween::Tween(double duration) : duration_(duration > 0.0 ? duration : 0.0) {}

Tween& Tween::SetEase(EaseType type) {
    ease_ = type;
    curve_.reset();
    return *this;
}

Tween& Tween::SetEase(EaseType type, float overshoot) {
    overshoot_ = overshoot;
    return SetEase(type);
}

Tween& Tween::SetEase(AnimationCurve curve) {
    ease_ = EaseType::Custom;
    curve_ = std::move(curve);
    return *this;
}

Tween& Tween::SetDelay(double seconds) {
    delay_ = seconds > 0.0 ? seconds : 0.0;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    // Zero loops would give a total length of zero, so it counts as one run. Negative values pass
    // through and mean endless.
    loops_ = loops == 0 ? 1 : loops;
    loopType_ = type;
    return *this;
}

Tween& Tween::SetTime(TweenTime mode) {
    timeMode_ = mode;
    return *this;
}

// Also remembers the owning GameObject, so Targets can match a component's tween when asked about
// its object. hasTarget_ tells a tween that was given no target from one whose target has since
// been destroyed.
Tween& Tween::SetTarget(Object* target) {
    target_ = target;
    hasTarget_ = target != nullptr;
    targetObject_.Reset();
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        targetObject_ = go;
    } else if (auto* comp = dynamic_cast<Component*>(target)) {
        targetObject_ = comp->gameObject();
    }
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    onStart_ = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    onUpdate_ = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
}

TweenHandle Tween::Handle() {
    return TweenHandle(weak_from_this());
}

bool Tween::Targets(const Object* obj) const {
    if (obj == nullptr || !hasTarget_) {
        return false;
    }
    Object* t = target_.Get();
    if (t == nullptr) {
        return false;
    }
    return t == obj || targetObject_.Get() == obj;
}

double Tween::totalDuration() const {
    if (loops_ < 0) {
        return -1.0;
    }
    // The delay counts once, not per loop: 0.5 s of delay and 3 loops of 2 s give 6.5.
    return delay_ + duration_ * loops_;
}

void Tween::Kill() {
    dead_ = true;
}

// True means only that the target was alive before the call. fn itself may kill the tween, so
// callers test dead_ as well.
bool Tween::Fire(const std::function<void()>& fn) {
    if (TargetGone()) {
        dead_ = true;
        return false;
    }
    if (fn) {
        // Copy: the callback may replace itself or drop the last owner of this tween.
        auto keep = shared_from_this();
        std::function<void()> call = fn;
        call();
    }
    return true;
}

void Tween::Advance(double dt) {
    if (dead_ || paused_) {
        return;
    }
    Goto(position_ + dt);
}

void Tween::ApplyFraction(float linear) {
    linear_ = linear;
    if (curve_) {
        eased_ = linear >= 1.0f
                     ? curve_->Evaluate(1.0f)
                     : (linear <= 0.0f ? curve_->Evaluate(0.0f) : curve_->Evaluate(linear));
    } else {
        eased_ = Ease::Evaluate(ease_, linear, overshoot_);
    }
    Apply(eased_, linear_);
}

void Tween::Goto(double position) {
    if (dead_) {
        return;
    }
    if (TargetGone()) {
        dead_ = true;
        return;
    }
    position_ = position;
    if (position_ + kEndEpsilon < delay_) {
        return;
    }
    if (!started_) {
        started_ = true;
        // captured_ survives ResetForReplay, so a replay keeps the start values read the first
        // time instead of reading them where the last run ended.
        if (!captured_) {
            captured_ = true;
            CaptureStart();
        }
        if (!Fire(onStart_) || dead_) {
            return;
        }
    }
    double t = position_ - delay_;
    // The epsilon lets a tween begin a hair before its delay is over, which leaves t just below
    // zero.
    if (t < 0.0) {
        t = 0.0;
    }
    bool finished = loops_ >= 0 && (duration_ <= 0.0 || t + kEndEpsilon >= duration_ * loops_);
    if (finished) {
        // An even number of yoyo loops ends on a way back: 2 loops finish at fraction 0, 3 loops
        // at 1.
        bool backAtStart = loopType_ == LoopType::Yoyo && loops_ % 2 == 0;
        loopElapsed_ = backAtStart ? 0.0 : duration_;
        ApplyFraction(backAtStart ? 0.0f : 1.0f);
        if (!Fire(onUpdate_) || dead_) {
            return;
        }
        Finish();
        return;
    }
    // With 2 s loops, t = 2.5 gives loop 1, local 0.5 and frac 0.25; in a yoyo loop 1 is a way
    // back, so 0.75 is applied.
    double loop = duration_ > 0.0 ? std::floor(t / duration_) : 0.0;
    double local = t - loop * duration_;
    loopElapsed_ = local;
    float frac = duration_ > 0.0 ? static_cast<float>(local / duration_) : 1.0f;
    if (loopType_ == LoopType::Yoyo && static_cast<long long>(loop) % 2 == 1) {
        frac = 1.0f - frac;
    }
    ApplyFraction(frac);
    Fire(onUpdate_);
}

void Tween::Finish() {
    // Set before the callback runs, so inside it the tween already reads inactive and a nested
    // Complete does nothing.
    dead_ = true;
    completed_ = true;
    if (hasTarget_ && target_.Get() == nullptr) {
        return;
    }
    if (onComplete_) {
        auto keep = shared_from_this();
        std::function<void()> call = onComplete_;
        call();
    }
}

// Works on a paused tween too, since only Advance looks at paused_.
void Tween::Complete() {
    if (dead_) {
        return;
    }
    if (loops_ < 0) {
        // No end to jump to: finish the current loop at its far end.
        if (!started_) {
            Goto(delay_);
            if (dead_) {
                return;
            }
        }
        ApplyFraction(1.0f);
        if (!Fire(onUpdate_) || dead_) {
            return;
        }
        Finish();
        return;
    }
    Goto(totalDuration());
}

void Tween::ResetForReplay() {
    dead_ = false;
    completed_ = false;
    started_ = false;
    position_ = 0.0;
    loopElapsed_ = 0.0;
}

}  // namespace engine
