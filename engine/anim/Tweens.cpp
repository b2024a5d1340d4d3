/*
 * Builds ready-made tweens out of small getter and setter lambdas and hands them to the
 * TweenManager, which owns them from then on. The lambdas hold raw pointers to the object they
 * change; setting that object as the target is what stops the tween before it writes to a
 * destroyed one. Stepping happens later, in the manager's Tick, so the caller can still chain
 * settings on the returned reference. To reach a tween after that, take a TweenHandle, because the
 * manager drops its ownership once the tween has ended.
 */
#include "engine/anim/Tweens.h"

#include "engine/anim/TweenManager.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace engine {
namespace {

// The start value is not fixed here: the getter goes along with the tween, unlike in AddValue,
// where the caller names the start.
template <typename T>
Tween& AddProperty(Object* target, std::function<T()> get, std::function<void(const T&)> set, T to,
                   double duration) {
    auto tween = std::make_shared<PropertyTween<T>>(std::move(get), std::move(set), to, duration);
    tween->SetTarget(target);
    return TweenManager::Get().Add(std::move(tween));
}

template <typename T>
Tween& AddValue(Object* target, T from, T to, double duration, std::function<void(T)> fn) {
    // No getter, as there is no property to read; SetFrom supplies the start value instead.
    auto tween = std::make_shared<PropertyTween<T>>(
        nullptr, [fn = std::move(fn)](const T& v) { fn(v); }, to, duration);
    tween->SetFrom(from);
    tween->SetTarget(target);
    return TweenManager::Get().Add(std::move(tween));
}

}  // namespace

// Entry point for tweens built by the caller. No target is set here, so without a SetTarget call
// Kill and IsTweening cannot find the tween by object.
Tween& Tweens::Add(std::shared_ptr<Tween> tween) {
    return TweenManager::Get().Add(std::move(tween));
}

Tween& Tweens::Float(Object* target, std::function<float()> getter,
                     std::function<void(float)> setter, float to, double duration) {
    return AddProperty<float>(
        target, std::move(getter), [s = std::move(setter)](const float& v) { s(v); }, to, duration);
}

Tween& Tweens::Value(Object* target, float from, float to, double duration,
                     std::function<void(float)> onValue) {
    return AddValue<float>(target, from, to, duration, std::move(onValue));
}

Tween& Tweens::Value(Object* target, Vec3 from, Vec3 to, double duration,
                     std::function<void(Vec3)> onValue) {
    return AddValue<Vec3>(target, from, to, duration, std::move(onValue));
}

Tween& Tweens::Value(Object* target, Color from, Color to, double duration,
                     std::function<void(Color)> onValue) {
    return AddValue<Color>(target, from, to, duration, std::move(onValue));
}

Tween& Tweens::Count(Object* target, int from, int to, double duration,
                     std::function<void(int)> onValue) {
    auto fromF = static_cast<float>(from);
    auto toF = static_cast<float>(to);
    return AddValue<float>(target, fromF, toF, duration,
                           [fn = std::move(onValue), to, toF](float v) {
                               // trunc drops the fraction towards zero, so 9.99 shows as 9 and
                               // -2.7 as -2. At the end value the original int is passed on,
                               // because a float cannot hold every large int: 16777217 becomes
                               // 16777216 as a float, yet the callback still gets 16777217.
                               fn(v == toF ? to : static_cast<int>(std::trunc(v)));
                           });
}

Tween& Tweens::Move(Transform* t, Vec3 to, double duration) {
    return AddProperty<Vec3>(
        t, [t] { return t->position(); }, [t](const Vec3& v) { t->SetPosition(v); }, to, duration);
}

Tween& Tweens::MoveX(Transform* t, float to, double duration) {
    return AddProperty<float>(
        t, [t] { return t->position().x; },
        [t](const float& v) {
            // The position is read afresh on each step and only x is replaced, so a MoveY or other
            // code can change the remaining axes at the same time.
            Vec3 p = t->position();
            p.x = v;
            t->SetPosition(p);
        },
        to, duration);
}

Tween& Tweens::MoveY(Transform* t, float to, double duration) {
    return AddProperty<float>(
        t, [t] { return t->position().y; },
        [t](const float& v) {
            Vec3 p = t->position();
            p.y = v;
            t->SetPosition(p);
        },
        to, duration);
}

Tween& Tweens::MoveXY(Transform* t, Vec2 to, double duration) {
    return AddProperty<Vec2>(
        t, [t] { return t->position().xy(); },
        [t](const Vec2& v) {
            // z comes from the current position, not from the start of the tween, so depth changes
            // made meanwhile are kept.
            t->SetPosition({v, t->position().z});
        },
        to, duration);
}

Tween& Tweens::MoveLocal(Transform* t, Vec3 to, double duration) {
    return AddProperty<Vec3>(
        t, [t] { return t->localPosition(); }, [t](const Vec3& v) { t->SetLocalPosition(v); }, to,
        duration);
}

Tween& Tweens::MoveLocalX(Transform* t, float to, double duration) {
    return AddProperty<float>(
        t, [t] { return t->localPosition().x; },
        [t](const float& v) {
            Vec3 p = t->localPosition();
            p.x = v;
            t->SetLocalPosition(p);
        },
        to, duration);
}

// Writes the whole local position back with only y changed, so it can run beside MoveLocalX, but
// not beside MoveLocal, which sets all three axes.
Tween& Tweens::MoveLocalY(Transform* t, float to, double duration) {
    return AddProperty<float>(
        t, [t] { return t->localPosition().y; },
        [t](const float& v) {
            Vec3 p = t->localPosition();
            p.y = v;
            t->SetLocalPosition(p);
        },
        to, duration);
}

Tween& Tweens::Scale(Transform* t, Vec3 to, double duration) {
    return AddProperty<Vec3>(
        t, [t] { return t->localScale(); }, [t](const Vec3& v) { t->SetLocalScale(v); }, to,
        duration);
}

// Tweens x and y as a pair, so each runs from its own start: a scale of (1, 2) sent to 3 is at (2,
// 2.5) halfway with linear easing.
Tween& Tweens::Scale(Transform* t, float to, double duration) {
    return AddProperty<Vec2>(
        t, [t] { return t->localScale().xy(); },
        [t](const Vec2& v) {
            t->SetLocalScale({v, t->localScale().z});
        },
        Vec2{to, to}, duration);
}

// Going from 350 to 10 turns back through 180 rather than forward by 20; pass 370 for the short
// way.
Tween& Tweens::Rotate(Transform* t, float toDegrees, double duration) {
    return AddProperty<float>(
        t, [t] { return t->localRotation(); }, [t](const float& v) { t->SetLocalRotation(v); },
        toDegrees, duration);
}

// The transform's own position is not read, so if the path begins somewhere else the object jumps
// there on the first step. The path is moved into the lambda and lives as long as the tween.
Tween& Tweens::Path(Transform* t, BezierPath path, double duration, PathSpeed speed, bool local) {
    auto tween = std::make_shared<FunctionTween>(
        [t, path = std::move(path), speed, local](float e) {
            Vec3 p = speed == PathSpeed::Even ? path.PointAtDistance(e) : path.Point(e);
            if (local) {
                t->SetLocalPosition(p);
            } else {
                t->SetPosition(p);
            }
        },
        duration);
    tween->SetTarget(t);
    return TweenManager::Get().Add(std::move(tween));
}

// The wait is the tween's duration, not its delay, so SetLoops stretches it: 2 s with 3 loops
// calls fn once, after 6 s. fn sits in the OnComplete slot, and chaining another OnComplete
// replaces it.
Tween& Tweens::DelayedCall(Object* target, double seconds, std::function<void()> fn) {
    auto tween = std::make_shared<FunctionTween>(nullptr, seconds);
    tween->SetTarget(target);
    tween->OnComplete(std::move(fn));
    return TweenManager::Get().Add(std::move(tween));
}

Sequence& Tweens::NewSequence(Object* target) {
    auto seq = std::make_shared<Sequence>();
    seq->SetTarget(target);
    // Taken before the pointer is moved away, because Add returns a plain Tween& and callers need
    // the Sequence type to append to it.
    Sequence& ref = *seq;
    TweenManager::Get().Add(std::move(seq));
    return ref;
}

int Tweens::Kill(const Object* target) {
    return TweenManager::Get().Kill(target, false);
}
int Tweens::Complete(const Object* target) {
    return TweenManager::Get().Complete(target);
}
// Ends tweens of all targets, and those without one, with no callbacks.
void Tweens::KillAll() {
    TweenManager::Get().KillAll();
}
bool Tweens::IsTweening(const Object* target) {
    return TweenManager::Get().IsTweening(target);
}

}  // namespace engine
