#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

#include <cstdint>
#include <vector>

// 2D rigid-body physics. The world steps at a fixed 1/60 s of scaled time
// after Update (so nothing moves at time scale 0 and a headless run repeats).
// Positions, sizes and anchors are in the body's parent space (reference
// pixels in a canvas), angles in degrees, counter-clockwise positive.
namespace engine {

class Rigidbody2D;

// A body that owns the transform it sits on: after every step the transform's
// local position and rotation follow the body.
class Rigidbody2D final : public Component {
public:
    enum class BodyType { Static, Kinematic, Dynamic };

    // Read when the body is made (the first step after the object wakes).
    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 1.0f;
    bool fixedRotation = false;

    float angle() const;
    void SetAngle(float degrees);
    // Degrees per second.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // Reference pixels per second.
    void SetLinearVelocity(Vec2 velocity);
    float angularDamping() const { return angularDamping_; }
    void SetAngularDamping(float damping);
    float linearDamping() const { return linearDamping_; }
    void SetLinearDamping(float damping);
    // Rotation held still (a frozen pointer) or free again.
    void SetFixedRotation(bool fixed);
    bool IsBuilt() const { return body_ != nullptr; }

    // Makes the bodies, shapes and joints of objects that woke since the last step.
    static void BuildPending();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld2D;
    friend class PhysicsShape2D;
    friend class RevoluteJoint2D;
    void Build();
    void SyncTransform();

    void* body_ = nullptr;
    uint64_t generation_ = 0;
    float angularDamping_ = 0.0f;
    float linearDamping_ = 0.0f;
    float pendingAngle_ = 0.0f;
    float pendingAngularVelocity_ = 0.0f;
    Vec2 pendingVelocity_{};
};

// A collision shape of the nearest body on its object or a parent. Its place in
// the body is read from the transforms when it is made.
class PhysicsShape2D : public Component {
public:
    float density = 1.0f;
    float friction = 0.2f;
    float restitution = 0.0f;
    bool isSensor = false;
    uint16_t categoryBits = 0x0001;
    uint16_t maskBits = 0xFFFF;
    Vec2 offset{};

    // Raised after the step in which another shape began to touch this one.
    Signal<PhysicsShape2D&> contactBegin;

    Rigidbody2D* body() const { return body_.Get(); }
    // Shapes are rebuilt (a changed outline, a moved child) by calling this.
    void Rebuild();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // Points of the outline in the shape's own space (before offset): a circle
    // returns its centre and fills radius.
    virtual bool IsCircle() const = 0;
    virtual float Radius() const { return 0.0f; }
    virtual std::vector<Vec2> Points() const { return {}; }

private:
    friend class PhysicsWorld2D;
    friend class Rigidbody2D;
    void Build();
    void Release();
    void ApplyFilter();

    Ref<Rigidbody2D> body_;
    void* fixture_ = nullptr;
    uint64_t generation_ = 0;
};

class CircleShape2D final : public PhysicsShape2D {
public:
    float radius = 0.5f;

protected:
    bool IsCircle() const override { return true; }
    float Radius() const override { return radius; }
};

// A convex outline of 3 to 8 points.
class PolygonShape2D final : public PhysicsShape2D {
public:
    std::vector<Vec2> points;
    void SetPoints(std::vector<Vec2> p) {
        points = std::move(p);
        Rebuild();
    }

protected:
    bool IsCircle() const override { return false; }
    std::vector<Vec2> Points() const override { return points; }
};

// A hinge between the body on this object and `connectedBody` (the fixed
// ground when empty), at the body's own position.
class RevoluteJoint2D final : public Component {
public:
    Ref<Rigidbody2D> connectedBody;
    bool enableLimit = false;
    float lowerAngle = 0.0f;
    float upperAngle = 0.0f;

    bool motorEnabled() const { return motorEnabled_; }
    void SetMotorEnabled(bool on);
    // Degrees per second, counter-clockwise positive.
    float motorSpeed() const { return motorSpeed_; }
    void SetMotorSpeed(float degreesPerSecond);
    float maxMotorTorque() const { return maxMotorTorque_; }
    void SetMaxMotorTorque(float torque);
    // The body's turning speed relative to the connected one, degrees per second.
    float jointSpeed() const;
    // Relative angle, degrees.
    float jointAngle() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld2D;
    friend class Rigidbody2D;
    void Build();
    void Release();

    void* joint_ = nullptr;
    uint64_t generation_ = 0;
    bool motorEnabled_ = false;
    float motorSpeed_ = 0.0f;
    float maxMotorTorque_ = 0.0f;
};

// The running engine's world.
class PhysicsWorld2D {
public:
    static constexpr double kStep = 1.0 / 60.0;
    // Reference pixels to one physics metre.
    static constexpr float kPixelsPerMetre = 100.0f;

    // Hooks the running engine (again after a new engine starts).
    static void Watch();
    // Runs the fixed steps that `seconds` of scaled time owe; the frame hook
    // calls it with the frame's scaled time.
    static void Advance(double seconds);
    // One fixed step now (benchmarks, tests).
    static void StepOnce();
    static int BodyCount();
    static void SetGravity(Vec2 gravity);
};

}  // namespace engine
