/*
 * Turns a finger's drag into motor speed on the wheel's hinge, lets the wheel coast on release and
 * signals when it has come to rest. While it turns, physics contacts report the sector under the
 * pointer and click the studs, and the pointer's own motor acts as its spring. Sectors lay out
 * their fill, icon, digits and collider from a spread and a reward. Speeds inside the spinner are
 * clockwise positive, while body angles and hinge speeds run counter-clockwise, so the sign flips
 * wherever the two meet. Signal handlers capture a Ref to their component and test it before use.
 */
#include "game/minigames/wheel/WheelParts.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/CircleCollider2D.h"
#include "engine/input/Finger.h"
#include "engine/input/Gestures.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/content/AssetManager.h"
#include "game/core/GameManager.h"

#include <algorithm>
#include <cmath>

namespace game::WOF {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;

// A missing audio manager is logged and the sound skipped, so the wheel still works without one.
void Play(std::string_view sound) {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(sound);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
}

}  // namespace

// ---- spinner ----

void WheelSpinner::Awake() {
    // Takes over the speed set on the hinge, flipped to this class's sign as in SetMotor: a hinge
    // speed of -100 is kept as 100.
    if (engine::RevoluteJoint2D* hinge = _hinge.Get()) {
        motorSpeed_ = -hinge->motorSpeed();
    }
    Unlock();
}

void WheelSpinner::OnDestroy() {
    Lock();
    if (autoSpin_) {
        StopRoutine(autoSpin_);
        autoSpin_ = {};
    }
}

// Dropping down_ stops new drags, and dropping the other two abandons a drag in progress without a
// spin signal. The motor and _isSpinning are left alone, so a wheel that is coasting runs on and
// Update still reports its stop.
void WheelSpinner::Lock() {
    down_.Reset();
    held_.Reset();
    up_.Reset();
    finger_ = -1;
}

// Any drag in progress is forgotten, so a finger already on the wheel has to lift and touch again
// to take hold.
void WheelSpinner::Unlock() {
    held_.Reset();
    up_.Reset();
    finger_ = -1;
    engine::Ref<WheelSpinner> self(this);
    down_ = engine::Gestures::Get().fingerDown.Subscribe([self](const engine::Finger& f) {
        if (WheelSpinner* s = self.Get()) {
            s->OnFingerDown(f);
        }
    });
}

float WheelSpinner::Angle() const {
    const engine::Rigidbody2D* body = _body.Get();
    return body != nullptr ? body->angle() : transform()->localRotation();
}

void WheelSpinner::SetAngle(float degrees) {
    if (engine::Rigidbody2D* body = _body.Get()) {
        body->SetAngle(degrees);
    } else {
        transform()->SetLocalRotation(degrees);
    }
}

// Without a body the speed reads as zero, which Update takes for a wheel at rest.
float WheelSpinner::AngularVelocity() const {
    const engine::Rigidbody2D* body = _body.Get();
    return body != nullptr ? body->angularVelocity() : 0.0f;
}

// Keeps the clockwise speed and gives the hinge its negative: 120 here becomes -120 there. The
// value is kept even when the motor is switched off, which lets OnFingerUp and AutoSpin release
// the wheel without losing the last speed.
void WheelSpinner::SetMotor(float speed, bool on) {
    motorSpeed_ = speed;
    if (engine::RevoluteJoint2D* hinge = _hinge.Get()) {
        // The hinge turns counter-clockwise for a positive speed.
        hinge->SetMotorSpeed(-speed);
        hinge->SetMotorEnabled(on);
    }
}

// Gives no point when the finger is off the circle or there is no collider. OnFingerDown reads
// that as a miss, OnFingerHeld as letting go.
std::optional<engine::Vec2> WheelSpinner::GetFingerHitPoint(const engine::Finger& finger) const {
    const engine::CircleCollider2D* collider = _collider.Get();
    // The wheel's canvas covers the screen, so its world is the screen's pixels.
    const engine::Vec2 p = finger.screenPosition;
    if (collider == nullptr || !collider->OverlapPoint(p)) {
        return std::nullopt;
    }
    return p;
}

bool WheelSpinner::Collides(const engine::Finger& finger) const {
    return GetFingerHitPoint(finger).has_value();
}

// Gives radians per second, clockwise positive. The sign comes from dt: _age holds the finger's
// earlier age, so dt is negative. A clockwise move of 0.1 gives turn -0.1; with ages 0.50 and then
// 0.52, dt is -0.02 and the result is 5.
float WheelSpinner::ComputeAngularVelocity(const engine::Finger& finger, engine::Vec2 begin,
                                           engine::Vec2 end) const {
    const engine::Vec3 c3 = transform()->position();
    const engine::Vec2 c{c3.x, c3.y};
    const float a = std::atan2(begin.y - c.y, begin.x - c.x);
    const float b = std::atan2(end.y - c.y, end.x - c.x);
    // The short way round: a drag across the left side must not read as a
    // full turn the other way.
    float turn = b - a;
    // From 170 to -170 degrees the plain difference is -340; adding a full turn gives the real
    // move of 20.
    while (turn > kPi) {
        turn -= 2.0f * kPi;
    }
    while (turn < -kPi) {
        turn += 2.0f * kPi;
    }
    const float dt = _age - static_cast<float>(finger.age);
    // Two samples of the same age would divide by zero, so they count as no movement.
    if (dt == 0.0f) {
        return 0.0f;
    }
    return turn / dt;
}

void WheelSpinner::OnFingerDown(const engine::Finger& finger) {
    // One finger drives the wheel at a time; further touches are ignored until it is released.
    if (finger_ >= 0) {
        return;
    }
    _touchPoint = GetFingerHitPoint(finger);
    _age = 0.0f;
    if (!_touchPoint) {
        return;
    }
    // A touch takes over from the automatic spin. If the routine ran on, it would switch the motor
    // off in the middle of the drag.
    if (autoSpin_) {
        StopRoutine(autoSpin_);
        autoSpin_ = {};
    }
    finger_ = finger.index;
    // Cleared so that Update does not report a stop while the finger holds the wheel still.
    _isSpinning = false;
    // Zeroes the speed but keeps the motor's on or off state. A driven wheel is braked at once,
    // while a coasting one keeps turning until the first OnFingerHeld switches the motor on.
    SetMotor(0.0f, _hinge && _hinge->motorEnabled());
    engine::Ref<WheelSpinner> self(this);
    // These two subscriptions live only as long as the drag, and IsDragging reads held_ to tell
    // that one is under way.
    held_ = engine::Gestures::Get().fingerUpdate.Subscribe([self](const engine::Finger& f) {
        if (WheelSpinner* s = self.Get()) {
            s->OnFingerHeld(f);
        }
    });
    up_ = engine::Gestures::Get().fingerUp.Subscribe([self](const engine::Finger& f) {
        if (WheelSpinner* s = self.Get()) {
            s->OnFingerUp(f);
        }
    });
}

void WheelSpinner::OnFingerHeld(const engine::Finger& finger) {
    if (finger.index != finger_ || finger.up) {
        return;
    }
    std::optional<engine::Vec2> p = GetFingerHitPoint(finger);
    if (!p) {
        // Sliding off the wheel lets go of it.
        OnFingerUp(finger);
        return;
    }
    // Must come before _age and _touchPoint are overwritten, as it measures from the previous
    // sample to this one.
    const float v = _touchPoint ? ComputeAngularVelocity(finger, *_touchPoint, *p) : 0.0f;
    _age = static_cast<float>(finger.age);
    _touchPoint = p;
    // With the default multiplier of 60, a v of 5 asks the motor for 300.
    SetMotor(v * _velocityMultiplier, true);
}

void WheelSpinner::OnFingerUp(const engine::Finger& finger) {
    if (finger.index != finger_) {
        return;
    }
    _lastSpeed = motorSpeed_;
    SetMotor(motorSpeed_, false);
    // The drag's state is cleared before either signal goes out, so a handler that locks, stops or
    // spins the wheel meets a finished drag.
    held_.Reset();
    up_.Reset();
    finger_ = -1;
    _touchPoint.reset();
    // Set for a weak release too, so Update will report a stop after OnInvalidSpin as well, unless
    // Stop is called first.
    _isSpinning = true;
    // Judges the speed the wheel really reached, not the one the motor was asked for. With no
    // hinge it is 0, below the default minimum of 100, and the spin counts as invalid.
    const float jointSpeed = _hinge ? std::fabs(_hinge->jointSpeed()) : 0.0f;
    if (jointSpeed < _spinMinVelocity) {
        OnInvalidSpin(_lastSpeed);
    } else {
        OnSpinStart();
    }
}

void WheelSpinner::Stop() {
    // With this cleared, Update does not fire OnSpinStop as the wheel slows.
    _isSpinning = false;
    SetMotor(0.0f, _hinge && _hinge->motorEnabled());
}

// Drives the wheel at the minimum valid speed for a random time and then lets it coast.
// _isSpinning is left for AutoSpin to set at the release: set here, Update would see a wheel that
// has barely begun to move and report a stop.
void WheelSpinner::Spin() {
    _lastSpeed = _spinMinVelocity;
    SetMotor(_spinMinVelocity, true);
    OnSpinStart();
    const float seconds = random.Range(1.0f, 5.0f);
    autoSpin_ = StartRoutine(AutoSpin(seconds));
}

engine::Routine WheelSpinner::AutoSpin(float seconds) {
    co_await engine::Wait(seconds);
    _isSpinning = true;
    SetMotor(motorSpeed_, false);
    // Clears the handle so that IsAutoSpinning turns false and a later touch has no finished
    // routine to stop.
    autoSpin_ = {};
}

void WheelSpinner::Update() {
    // Damping takes off a share of the speed and may never reach exact zero, so anything under 1
    // degree per second counts as stopped. The flag is cleared before the signal, which gives one
    // OnSpinStop per spin and lets a handler start another.
    if (_isSpinning && std::fabs(AngularVelocity()) < 1.0f) {
        _isSpinning = false;
        SetMotor(0.0f, false);
        if (engine::Rigidbody2D* body = _body.Get()) {
            // Removes the last of the motion, so the angle does not creep on after the stop is
            // announced.
            body->SetAngularVelocity(0.0f);
        }
        OnSpinStop();
    }
}

// ---- detector and studs ----

void WheelDetector::Start() {
    auto* shape = gameObject()->GetComponent<engine::PhysicsShape2D>();
    if (shape == nullptr) {
        engine::Log::Warn("wheel: the detector has no trigger shape");
        return;
    }
    engine::Ref<WheelDetector> self(this);
    contact_ = shape->contactBegin.Subscribe([self](engine::PhysicsShape2D& other) {
        if (WheelDetector* d = self.Get()) {
            // Passes on the object that owns the touched shape. WheelScene masks the detector's
            // shape to the sector layer.
            d->OnCollisionDetected(other.gameObject());
        }
    });
}

void WheelStud::Start() {
    auto* shape = gameObject()->GetComponent<engine::PhysicsShape2D>();
    if (shape == nullptr) {
        return;
    }
    engine::Ref<WheelStud> self(this);
    contact_ = shape->contactBegin.Subscribe([self](engine::PhysicsShape2D&) {
        if (WheelStud* s = self.Get()) {
            ++s->strikes;
            Play("button_click");
        }
    });
}

// ---- pointer ----

void WheelPointer::Update() {
    // The comet's emission follows the pointer's swing in either direction: at 100 degrees per
    // second and the default multiplier of 0.2 the rate is 20.
    engine::Rigidbody2D* body = _body.Get();
    const float w = body != nullptr ? std::fabs(body->angularVelocity()) : 0.0f;
    for (const engine::Ref<engine::ParticleSystem>& p : _cometParticles) {
        if (engine::ParticleSystem* particles = p.Get()) {
            particles->rate = w * _emissionMultiplier;
        }
    }
    // The spring: the hinge's motor pulls it back to hanging straight.
    if (engine::RevoluteJoint2D* hinge = _hinge.Get(); hinge != nullptr && !frozen_) {
        // The further out, the faster the pull: at 10 degrees and the default rate of 14 the motor
        // is told -140. Angle and speed are both the hinge's own here, so this minus is the spring
        // and not a change of sign convention.
        hinge->SetMotorSpeed(-hinge->jointAngle() * springRate);
    }
}

// Holds the pointer at its present angle and takes its shape out of the physics, so passing studs
// no longer knock it. The flag stops Update from feeding the spring.
void WheelPointer::Freeze() {
    frozen_ = true;
    if (engine::Rigidbody2D* body = _body.Get()) {
        body->SetFixedRotation(true);
    }
    if (engine::PhysicsShape2D* shape = _collider.Get()) {
        shape->SetEnabled(false);
    }
}

void WheelPointer::Unfreeze() {
    frozen_ = false;
    if (engine::Rigidbody2D* body = _body.Get()) {
        body->SetFixedRotation(false);
    }
    if (engine::PhysicsShape2D* shape = _collider.Get()) {
        shape->SetEnabled(true);
    }
}

// ---- sector ----

void WheelSlot::Start() {
    StartRoutine(ParticleLoop());
}

void WheelSlot::OnDestroy() {
    // ParticleLoop has no end of its own, so it is stopped here.
    StopAllRoutines();
}

// Both failures are logged and return null, which SetReward passes on as an empty icon.
engine::SpritePtr WheelSlot::IconSprite(const std::string& image) const {
    AssetManager* assets = GameManager::AssetManager.Get();
    if (assets == nullptr) {
        GameManager::LogEmptySlot("AssetManager", "GetSprite");
        return nullptr;
    }
    engine::SpritePtr sprite =
        assets->GetSprite(ResourceLoader::LoaderType::WHEEL_OF_FORTUNE, image);
    if (!sprite) {
        engine::Log::Error("wheel: no picture \"{}\" in the wheel's sprites", image);
    }
    return sprite;
}

engine::Routine WheelSlot::ParticleLoop() {
    while (true) {
        co_await engine::Wait(particleRandom_.Range(2.0f, 5.0f));
        if (engine::ParticleSystem* p = _particles.Get()) {
            // Stop before Play restarts the short burst from its beginning.
            p->Stop();
            p->Play();
        }
    }
}

void SectorLook::SetTint(engine::Color tint) {
    _tint = tint;
    if (engine::Image* base = _base.Get()) {
        base->SetColor(tint);
    }
}

void SectorLook::SetSpread(float spread) {
    _spread = spread;
    // Only the fill is clamped to MAX_SPREAD; the edge marker, the icon and the collider use the
    // spread as given.
    const float drawn = std::clamp(spread, 0.0f, MAX_SPREAD);
    // A full disc filled part way from the left edge, clockwise: at most a quarter.
    for (engine::Image* image : {_base.Get(), _top.Get()}) {
        if (image != nullptr) {
            image->SetFillAmount(drawn / 360.0f);
        }
    }
    if (engine::RectTransform* right = _right.Get()) {
        // For a spread of 60 the fill is 60 / 360, this marker turns to 30 and the outer container
        // to -30, which puts the icon and digits on the sector's middle line.
        right->SetLocalRotation(90.0f - spread);
    }
    if (engine::RectTransform* outer = _outerContainer.Get()) {
        outer->SetLocalRotation(-spread / 2.0f);
    }
    FitIcon();
    RebuildCollider();
}

void SectorLook::FitIcon() {
    engine::RectTransform* inner = _innerContainer.Get();
    engine::Image* icon = _image.Get();
    if (inner == nullptr || icon == nullptr) {
        return;
    }
    const engine::Vec2 size = icon->rectTransform()->sizeDelta();
    // The width is a divisor below, so an icon without one is left at its scale.
    if (size.x <= 0.0f) {
        return;
    }
    // The icon's far corner from the wheel's centre (the outer container's origin).
    const engine::Vec2 corner = inner->anchoredPosition() + size;
    const float d = std::sqrt(corner.x * corner.x + corner.y * corner.y);
    // Narrow sectors shrink the icon. For a square icon of 140 at d = 300, a spread of 60 gives
    // 375, capped to 140, so the scale is 1. A spread of 10 gives about 65, so the scale is about
    // 0.47.
    const float m = std::min(2.5f * std::sin(_spread / 2.0f * kDegToRad) * d, size.y);
    const float s = m / size.x;
    inner->SetLocalScale({s, s, 1.0f});
}

void SectorLook::RebuildCollider() {
    engine::PolygonShape2D* collider = _collider.Get();
    if (collider == nullptr) {
        return;
    }
    const float r = static_cast<float>(_colliderRadius);
    // 0.5 degrees short of the sector, so neighbours never touch.
    const float turn = (0.5f - _spread) * kDegToRad;
    // A triangle from the left edge to the far edge to the centre. With a radius of 460 and a
    // spread of 30, turn is -29.5 degrees and the far point is about (-400, 227), up and clockwise
    // from the left.
    collider->SetPoints({{-r, 0.0f}, {-r * std::cos(turn), -r * std::sin(turn)}, {0.0f, 0.0f}});
}

void SectorLook::SetRotation(float rotation) {
    _rotation = rotation;
    transform()->SetLocalRotation(rotation);
    RebuildCollider();
}

void SectorLook::SetReward(const WheelOfFortuneReward& reward) {
    _reward = reward;
    if (engine::Image* icon = _image.Get()) {
        icon->SetSprite(IconSprite(reward.Image));
    }
    // The old digits go first, or a second reward would be drawn over them.
    for (const engine::Ref<engine::RectTransform>& d : digits_) {
        if (d) {
            engine::Destroy(d->gameObject());
        }
    }
    digits_.clear();
    engine::RectTransform* outer = _outerContainer.Get();
    if (outer == nullptr) {
        return;
    }
    const std::string s = std::to_string(reward.Amount);
    const float n = static_cast<float>(s.size());
    // Spreads the digits evenly about the middle line: at 5.5 degrees apart, three digits stand at
    // 5.5, 0 and -5.5, the first one lowest, so the number reads clockwise. The extra 90 degrees
    // in b turns their tops to the rim.
    float a = _textSpanAngleOffset * (n - 1.0f) / 2.0f;
    float b = a + 90.0f;
    for (char ch : s) {
        engine::RectTransform* rt =
            engine::RectTransform::Create(std::string("Digit_") + ch, outer);
        rt->SetSizeDelta({40.0f, 56.0f});
        rt->SetLocalPosition(
            {-std::cos(a * kDegToRad) * _textRadius, -std::sin(a * kDegToRad) * _textRadius, 0.0f});
        rt->SetLocalRotation(b);
        auto* text = rt->gameObject()->AddComponent<engine::Text>();
        text->SetFontSize(_fontSize);
        text->alignment = engine::TextAnchor::MiddleCenter;
        text->SetColor(engine::Color::White());
        text->raycastTarget = false;
        text->SetText(std::string(1, ch));
        digits_.emplace_back(rt);
        a -= _textSpanAngleOffset;
        b -= _textSpanAngleOffset;
    }
}

// ---- revealed prize ----

void DrawnItem::StopParticles() {
    engine::ParticleSystem* p = _particles.Get();
    if (p == nullptr) {
        return;
    }
    engine::Transform* t = p->transform();
    // Moved out of the prize so that it fades by itself, whatever then happens to the prize.
    t->SetParent(transform()->parent(), true);
    p->Stop();
    for (engine::ParticleSystem* child :
         p->gameObject()->GetComponentsInChildren<engine::ParticleSystem>()) {
        child->Stop();
    }
    // Read after the change of parent, because that may alter the local scale the fade starts
    // from.
    const engine::Vec3 scale = t->localScale();
    engine::Ref<engine::Transform> effect(t);
    engine::Tweens::Value(p, 1.0f, 0.0f, 1.0, [effect, scale](float v) {
        if (engine::Transform* e = effect.Get()) {
            e->SetLocalScale({scale.x * v, scale.y * v, scale.z});
            for (engine::Transform* c : e->children()) {
                c->SetLocalScale({v, v, 1.0f});
            }
        }
    }).OnComplete([effect] {
        if (engine::Transform* e = effect.Get()) {
            // The effect has left the prize's hierarchy, so it has to be destroyed here.
            engine::Destroy(e->gameObject());
        }
    });
    // A second call now returns early, and OnDisable no longer finds the effect, so the fade runs
    // to its end.
    _particles = {};
}

void DrawnItem::OnDisable() {
    if (engine::ParticleSystem* p = _particles.Get()) {
        engine::Tweens::Kill(p);
    }
}

}  // namespace game::WOF
