#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/render/Sprite.h"
#include "game/content/records/WheelOfFortuneRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class CircleCollider2D;
class Font;
class Image;
class ParticleSystem;
class PhysicsShape2D;
class PolygonShape2D;
class RectTransform;
class RevoluteJoint2D;
class Rigidbody2D;
struct Finger;
}  // namespace engine

namespace game::WOF {

// What touches what in the wheel's world.
struct WheelLayers {
    static constexpr uint16_t SECTOR = 0x0002;
    static constexpr uint16_t DETECTOR = 0x0004;
    static constexpr uint16_t STUD = 0x0008;
    static constexpr uint16_t POINTER = 0x0010;
};

// The wheel: a body on a motor hinge that a finger drags and releases.
// Motor speeds here are degrees per second, clockwise positive (the way the
// automatic spin turns).
class WheelSpinner final : public engine::Component {
public:
    engine::Signal<> OnSpinStart;
    engine::Signal<> OnSpinStop;
    engine::Signal<float> OnInvalidSpin;

    engine::Ref<engine::RevoluteJoint2D> _hinge;
    float _velocityMultiplier = 60.0f;
    float _spinMinVelocity = 100.0f;
    engine::Ref<engine::Rigidbody2D> _body;
    engine::Ref<engine::CircleCollider2D> _collider;
    // Draws the automatic spin's time; the controller seeds it per session.
    engine::Random random;

    void Lock();
    void Unlock();
    void Spin();
    void Stop();
    bool Collides(const engine::Finger& finger) const;
    std::optional<engine::Vec2> GetFingerHitPoint(const engine::Finger& finger) const;
    float ComputeAngularVelocity(const engine::Finger& finger, engine::Vec2 begin,
                                 engine::Vec2 end) const;

    bool IsLocked() const { return !down_.Active(); }
    bool IsDragging() const { return held_.Active(); }
    bool IsSpinning() const { return _isSpinning; }
    bool IsAutoSpinning() const { return autoSpin_.IsRunning(); }
    float MotorSpeed() const { return motorSpeed_; }
    float LastSpeed() const { return _lastSpeed; }
    // The wheel's turn, degrees counter-clockwise.
    float Angle() const;
    void SetAngle(float degrees);
    float AngularVelocity() const;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnFingerDown(const engine::Finger& finger);
    void OnFingerHeld(const engine::Finger& finger);
    void OnFingerUp(const engine::Finger& finger);
    void SetMotor(float speed, bool on);
    engine::Routine AutoSpin(float seconds);

    bool _isSpinning = false;
    float _lastSpeed = 0.0f;
    std::optional<engine::Vec2> _touchPoint;
    float _age = 0.0f;
    float motorSpeed_ = 0.0f;
    int finger_ = -1;
    engine::Subscription down_;
    engine::Subscription held_;
    engine::Subscription up_;
    engine::RoutineHandle autoSpin_;
};

// The trigger under the pointer: tells which sector passes beneath.
class WheelDetector final : public engine::Component {
public:
    engine::Signal<engine::GameObject*> OnCollisionDetected;

protected:
    void Start() override;

private:
    engine::Subscription contact_;
};

// A stud on the rim; every strike clicks.
class WheelStud final : public engine::Component {
public:
    int strikes = 0;

protected:
    void Start() override;

private:
    engine::Subscription contact_;
};

// The pointer that hangs above the wheel and springs back after each knock.
class WheelPointer final : public engine::Component {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> _cometParticles;
    engine::Ref<engine::Rigidbody2D> _body;
    engine::Ref<engine::RevoluteJoint2D> _hinge;
    engine::Ref<engine::PhysicsShape2D> _collider;
    engine::Ref<engine::Image> _image;
    float _emissionMultiplier = 0.2f;
    // How hard it swings back, per degree out.
    float springRate = 14.0f;

    void Freeze();
    void Unfreeze();
    bool IsFrozen() const { return frozen_; }

protected:
    void Update() override;

private:
    bool frozen_ = false;
};

// One sector: a radial wedge, its edge markers, icon and amount, and a wedge collider.
// A sector's look: a radial fill of its spread, edge markers, the icon fitted
// into the wedge, the amount's digits on an arc and the wedge collider. The
// game's sector and the authoring preview's share it; only where the icon's
// picture comes from differs.
class SectorLook : public engine::Component {
public:
    static constexpr float MAX_SPREAD = 90.0f;

    int _colliderRadius = 460;
    engine::Ref<engine::Image> _base;
    engine::Ref<engine::Image> _top;
    engine::Ref<engine::RectTransform> _left;
    engine::Ref<engine::RectTransform> _right;
    engine::Ref<engine::RectTransform> _outerContainer;
    engine::Ref<engine::RectTransform> _innerContainer;
    engine::Ref<engine::Image> _image;
    int _fontSize = 43;
    float _textSpanAngleOffset = 5.5f;
    float _textRadius = 225.0f;
    engine::Ref<engine::PolygonShape2D> _collider;

    engine::Color Tint() const { return _tint; }
    void SetTint(engine::Color tint);
    float Spread() const { return _spread; }
    void SetSpread(float spread);
    float Rotation() const { return _rotation; }
    void SetRotation(float rotation);
    const WheelOfFortuneReward& Reward() const { return _reward; }
    void SetReward(const WheelOfFortuneReward& reward);
    engine::Image* Icon() const { return _image.Get(); }
    // The amount's digit labels, in order.
    const std::vector<engine::Ref<engine::RectTransform>>& Digits() const { return digits_; }

protected:
    // The prize's picture by its image id (null: an empty icon).
    virtual engine::SpritePtr IconSprite(const std::string& image) const = 0;

private:
    void RebuildCollider();
    void FitIcon();

    float _spread = 90.0f;
    float _rotation = 0.0f;
    engine::Color _tint = engine::Color::White();
    WheelOfFortuneReward _reward;
    std::vector<engine::Ref<engine::RectTransform>> digits_;
};

// A sector of the game's wheel: its icon from the wheel's sprites, and a
// sparkle now and then.
class WheelSlot final : public SectorLook {
public:
    engine::Ref<engine::ParticleSystem> _particles;

protected:
    void Start() override;
    void OnDestroy() override;
    engine::SpritePtr IconSprite(const std::string& image) const override;

private:
    engine::Routine ParticleLoop();

    engine::Random particleRandom_{0x51E7ull};
};

struct RewardTypeScale {
    WheelOfFortune::Type type = WheelOfFortune::Type::BOOK;
    engine::Vec2 scale{1.0f, 1.0f};
};

// The revealed prize; its sparkle fades out on its own.
class DrawnItem final : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> _particles;
    void StopParticles();

protected:
    void OnDisable() override;
};

}  // namespace game::WOF
