#pragma once

#include "engine/anim/BezierPath.h"
#include "engine/anim/PropertyTween.h"
#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/core/Math.h"

#include <functional>

namespace engine {

class Object;
class Transform;

enum class PathSpeed { ByParameter, Even };

// Short ways to start the usual tweens. Each returns the new tween for
// chaining; its target is the object it changes (kill, complete and
// "is tweening" look it up, and it stops when the object is destroyed).
class Tweens {
public:
    static Tween& Float(Object* target, std::function<float()> getter,
                        std::function<void(float)> setter, float to, double duration);
    // Calls onValue with the value from `from` to `to`.
    static Tween& Value(Object* target, float from, float to, double duration,
                        std::function<void(float)> onValue);
    static Tween& Value(Object* target, Vec3 from, Vec3 to, double duration,
                        std::function<void(Vec3)> onValue);
    static Tween& Value(Object* target, Color from, Color to, double duration,
                        std::function<void(Color)> onValue);
    // Whole numbers from `from` to `to` (the whole part of the tweened value, `to` at the end).
    static Tween& Count(Object* target, int from, int to, double duration,
                        std::function<void(int)> onValue);

    static Tween& Move(Transform* t, Vec3 to, double duration);
    static Tween& MoveX(Transform* t, float to, double duration);
    static Tween& MoveY(Transform* t, float to, double duration);
    static Tween& MoveXY(Transform* t, Vec2 to, double duration);
    static Tween& MoveLocal(Transform* t, Vec3 to, double duration);
    static Tween& MoveLocalX(Transform* t, float to, double duration);
    static Tween& MoveLocalY(Transform* t, float to, double duration);
    static Tween& Scale(Transform* t, Vec3 to, double duration);
    // x and y to `to`, z kept.
    static Tween& Scale(Transform* t, float to, double duration);
    // Local rotation about z in degrees, by plain interpolation (no wrap).
    static Tween& Rotate(Transform* t, float toDegrees, double duration);
    // Along a cubic Bezier path in world (or local) space.
    static Tween& Path(Transform* t, BezierPath path, double duration,
                       PathSpeed speed = PathSpeed::ByParameter, bool local = false);

    // Calls fn after `seconds`; with a target it is dropped if the target goes first.
    static Tween& DelayedCall(Object* target, double seconds, std::function<void()> fn);
    static Sequence& NewSequence(Object* target = nullptr);

    static Tween& Add(std::shared_ptr<Tween> tween);

    static int Kill(const Object* target);
    // Ends each tween of the target at its end state, firing its callbacks once.
    static int Complete(const Object* target);
    static void KillAll();
    static bool IsTweening(const Object* target);
};

}  // namespace engine
