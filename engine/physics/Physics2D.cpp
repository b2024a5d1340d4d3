/*
 * Steps a lazily made Box2D world and keeps the engine's components in line with it. Components
 * queue themselves on waking; the next fixed step builds the queued bodies, then shapes, then
 * joints, runs Box2D, copies body poses back to the transforms and last raises the contact
 * signals. The shared state sits in one static WorldState, whose generation count tells which
 * Box2D pointers belong to the present world, so handles kept across an engine change read as
 * null. The setters of bodies and joints store their value and also pass it to a live Box2D
 * object, so they work before and after building.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace engine {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// A frame that owes more steps than this (a long stall) drops the rest.
constexpr int kMaxStepsPerFrame = 8;

b2Vec2 ToMetres(Vec2 p) {
    return {p.x / PhysicsWorld2D::kPixelsPerMetre, p.y / PhysicsWorld2D::kPixelsPerMetre};
}

// Only records the pairs, because Box2D locks the world during a step and a handler could destroy
// a body or shape. StepOnce raises the signals once the step is over.
class ContactListener final : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override {
        // The cast must name PhysicsShape2D, the exact pointer type that PhysicsShape2D::Build
        // stored, and not a derived shape.
        auto* a = reinterpret_cast<PhysicsShape2D*>(contact->GetFixtureA()->GetUserData().pointer);
        auto* b = reinterpret_cast<PhysicsShape2D*>(contact->GetFixtureB()->GetUserData().pointer);
        if (a != nullptr && b != nullptr) {
            begun.emplace_back(Ref<PhysicsShape2D>(a), Ref<PhysicsShape2D>(b));
        }
    }
    std::vector<std::pair<Ref<PhysicsShape2D>, Ref<PhysicsShape2D>>> begun;
};

struct WorldState {
    std::unique_ptr<b2World> world;
    b2Body* ground = nullptr;
    ContactListener listener;
    Engine* engine = nullptr;
    Subscription hook;
    // Goes up with each world that Watch discards. A component's Box2D pointer counts only while
    // its own copy equals this one.
    uint64_t generation = 0;
    double accumulator = 0.0;
    std::vector<Ref<Rigidbody2D>> pendingBodies;
    std::vector<Ref<PhysicsShape2D>> pendingShapes;
    std::vector<Ref<RevoluteJoint2D>> pendingJoints;
    std::vector<Ref<Rigidbody2D>> bodies;
};

WorldState& State() {
    static WorldState state;
    return state;
}

// Makes the world on first use, together with the static ground body that joints without a
// connected body hang from. Gravity starts at zero until SetGravity is called.
b2World* World() {
    WorldState& s = State();
    if (!s.world) {
        s.world = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
        s.world->SetContactListener(&s.listener);
        b2BodyDef def;
        s.ground = s.world->CreateBody(&def);
    }
    return s.world.get();
}

// Adds an item at most once, so a shape that wakes and is then given new points before the next
// step is built a single time.
template <typename T>
void Queue(std::vector<Ref<T>>& list, T* item) {
    for (const Ref<T>& r : list) {
        if (r == item) {
            return;
        }
    }
    list.emplace_back(item);
}

}  // namespace

// ---- world ----

void PhysicsWorld2D::Watch() {
    // Cheap to call again: it returns at once while the hooked engine is still the current one and
    // the hook is active.
    WorldState& s = State();
    Engine* e = Engine::Current();
    if (e == nullptr || (e == s.engine && s.hook.Active())) {
        return;
    }
    // A new engine: the old world's bodies went with its objects.
    s.listener.begun.clear();
    s.pendingBodies.clear();
    s.pendingShapes.clear();
    s.pendingJoints.clear();
    s.bodies.clear();
    s.ground = nullptr;
    s.world.reset();
    // Makes the body, fixture and joint pointers still held by older components stale, since the
    // world they pointed into has just been freed.
    ++s.generation;
    s.accumulator = 0.0;
    s.engine = e;
    s.hook = e->Hook(FramePhase::AfterRoutines).Subscribe([] { Advance(Time::deltaTime()); });
}

void PhysicsWorld2D::Advance(double seconds) {
    WorldState& s = State();
    if (seconds <= 0.0) {
        return;
    }
    // Time short of a full step is carried over to the next call.
    s.accumulator += seconds;
    int steps = 0;
    // A hair of slack so 1/60 s frames step exactly once each.
    while (s.accumulator + 1e-9 >= kStep) {
        s.accumulator -= kStep;
        // Steps past the limit are counted but not run. A 0.5 s frame owes 30 steps: 8 run, 22 are
        // dropped, and the leftover fraction is cleared below so that no debt reaches the next
        // frame.
        if (steps++ < kMaxStepsPerFrame) {
            StepOnce();
        }
    }
    if (steps > kMaxStepsPerFrame) {
        s.accumulator = 0.0;
    }
}

void PhysicsWorld2D::StepOnce() {
    WorldState& s = State();
    // Comes before the empty check, as this is what first fills the body list.
    Rigidbody2D::BuildPending();
    if (s.bodies.empty()) {
        return;
    }
    World()->Step(static_cast<float>(kStep), kVelocityIterations, kPositionIterations);
    // A destroyed body's entry stays in the list until here, where its reference reads as null.
    s.bodies.erase(std::remove_if(s.bodies.begin(), s.bodies.end(),
                                  [](const Ref<Rigidbody2D>& r) { return r.Get() == nullptr; }),
                   s.bodies.end());
    // Walks a copy, so the loop stays valid should a transform change add or remove bodies.
    for (const Ref<Rigidbody2D>& r : std::vector<Ref<Rigidbody2D>>(s.bodies)) {
        if (Rigidbody2D* b = r.Get()) {
            b->SyncTransform();
        }
    }
    // Taken out of the listener before any handler runs, so contacts from a step started inside a
    // handler go to a fresh list. The transforms are already synced, so handlers see the positions
    // after the step.
    auto begun = std::move(s.listener.begun);
    s.listener.begun.clear();
    for (auto& [a, b] : begun) {
        if (a.Get() != nullptr && b.Get() != nullptr) {
            a->contactBegin(*b);
        }
        // Tested again because the first handler may have destroyed either shape.
        if (a.Get() != nullptr && b.Get() != nullptr) {
            b->contactBegin(*a);
        }
    }
}

int PhysicsWorld2D::BodyCount() {
    WorldState& s = State();
    // Leaves out the ground body, which World() always adds.
    return s.world ? s.world->GetBodyCount() - 1 : 0;
}

// Passed on unscaled, so it is in metres per second squared, unlike the pixel velocities of
// bodies. It belongs to the present world; one made after an engine change starts at zero again.
void PhysicsWorld2D::SetGravity(Vec2 gravity) {
    World()->SetGravity({gravity.x, gravity.y});
}

// ---- bodies ----

namespace {
// Gate for each use of a stored body pointer: a pointer from an earlier world gives null instead
// of freed memory.
b2Body* LiveBody(void* body, uint64_t generation) {
    return generation == State().generation ? static_cast<b2Body*>(body) : nullptr;
}
}  // namespace

void Rigidbody2D::Awake() {
    PhysicsWorld2D::Watch();
    pendingAngle_ = transform()->localRotation();
    Queue(State().pendingBodies, this);
}

// Bodies come first because shapes and joints attach to them. Each list is swapped out before its
// loop, so an item queued to the same list during that loop waits for the next call.
void Rigidbody2D::BuildPending() {
    WorldState& s = State();
    for (const Ref<Rigidbody2D>& r : std::exchange(s.pendingBodies, {})) {
        if (Rigidbody2D* b = r.Get()) {
            b->Build();
        }
    }
    for (const Ref<PhysicsShape2D>& r : std::exchange(s.pendingShapes, {})) {
        if (PhysicsShape2D* shape = r.Get()) {
            shape->Build();
        }
    }
    for (const Ref<RevoluteJoint2D>& r : std::exchange(s.pendingJoints, {})) {
        if (RevoluteJoint2D* j = r.Get()) {
            j->Build();
        }
    }
}

// Does nothing when a live body exists, which lets shapes and joints call it to make sure of their
// body whatever the queue order.
void Rigidbody2D::Build() {
    if (LiveBody(body_, generation_) != nullptr) {
        return;
    }
    b2BodyDef def;
    def.type = bodyType == BodyType::Static      ? b2_staticBody
               : bodyType == BodyType::Kinematic ? b2_kinematicBody
                                                 : b2_dynamicBody;
    // The position is read now, while the angle is the one stored by Awake or the latest SetAngle.
    const Vec3 p = transform()->localPosition();
    def.position = ToMetres({p.x, p.y});
    def.angle = pendingAngle_ * kDegToRad;
    def.angularVelocity = pendingAngularVelocity_ * kDegToRad;
    def.linearVelocity = ToMetres(pendingVelocity_);
    def.angularDamping = angularDamping_;
    def.linearDamping = linearDamping_;
    def.gravityScale = gravityScale;
    def.fixedRotation = fixedRotation;
    def.enabled = isActiveAndEnabled();
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = World()->CreateBody(&def);
    generation_ = State().generation;
    State().bodies.emplace_back(this);
}

void Rigidbody2D::SyncTransform() {
    b2Body* b = LiveBody(body_, generation_);
    if (b == nullptr || b->GetType() == b2_staticBody) {
        return;
    }
    const b2Vec2 p = b->GetPosition();
    Transform* t = transform();
    // Box2D knows no depth, so z is carried over from the transform.
    const float z = t->localPosition().z;
    t->SetLocalPosition(
        {p.x * PhysicsWorld2D::kPixelsPerMetre, p.y * PhysicsWorld2D::kPixelsPerMetre, z});
    t->SetLocalRotation(b->GetAngle() * kRadToDeg);
}

float Rigidbody2D::angle() const {
    b2Body* b = LiveBody(body_, generation_);
    return b != nullptr ? b->GetAngle() * kRadToDeg : pendingAngle_;
}

void Rigidbody2D::SetAngle(float degrees) {
    // Kept even when a body is live: angle() falls back to it without one, and Build starts from
    // it.
    pendingAngle_ = degrees;
    if (b2Body* b = LiveBody(body_, generation_)) {
        b->SetTransform(b->GetPosition(), degrees * kDegToRad);
        // SetTransform does not wake a sleeping body, so this is needed for the new pose to be
        // simulated.
        b->SetAwake(true);
    }
    // Written at once, so the transform agrees with the body before the next step.
    transform()->SetLocalRotation(degrees);
}

float Rigidbody2D::angularVelocity() const {
    b2Body* b = LiveBody(body_, generation_);
    return b != nullptr ? b->GetAngularVelocity() * kRadToDeg : pendingAngularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    pendingAngularVelocity_ = degreesPerSecond;
    if (b2Body* b = LiveBody(body_, generation_)) {
        b->SetAngularVelocity(degreesPerSecond * kDegToRad);
    }
}

void Rigidbody2D::SetLinearVelocity(Vec2 velocity) {
    pendingVelocity_ = velocity;
    if (b2Body* b = LiveBody(body_, generation_)) {
        b->SetLinearVelocity(ToMetres(velocity));
    }
}

void Rigidbody2D::SetAngularDamping(float damping) {
    angularDamping_ = damping;
    if (b2Body* b = LiveBody(body_, generation_)) {
        b->SetAngularDamping(damping);
    }
}

void Rigidbody2D::SetLinearDamping(float damping) {
    linearDamping_ = damping;
    if (b2Body* b = LiveBody(body_, generation_)) {
        b->SetLinearDamping(damping);
    }
}

void Rigidbody2D::SetFixedRotation(bool fixed) {
    fixedRotation = fixed;
    if (b2Body* b = LiveBody(body_, generation_)) {
        b->SetFixedRotation(fixed);
        if (fixed) {
            b->SetAngularVelocity(0.0f);
        }
        b->SetAwake(true);
    }
}

void Rigidbody2D::OnEnable() {
    if (b2Body* b = LiveBody(body_, generation_)) {
        b->SetEnabled(true);
    }
}

void Rigidbody2D::OnDisable() {
    // The body leaves the simulation but keeps its fixtures and joints, so OnEnable can put it
    // back without a rebuild.
    if (b2Body* b = LiveBody(body_, generation_)) {
        b->SetEnabled(false);
    }
}

void Rigidbody2D::OnDestroy() {
    b2Body* b = LiveBody(body_, generation_);
    body_ = nullptr;
    if (b == nullptr) {
        return;
    }
    // The world takes the body's fixtures and joints with it.
    for (b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        if (auto* shape = reinterpret_cast<PhysicsShape2D*>(f->GetUserData().pointer)) {
            shape->fixture_ = nullptr;
        }
    }
    // The edge list holds every joint attached to this body, including those whose component sits
    // on another object.
    for (b2JointEdge* e = b->GetJointList(); e != nullptr; e = e->next) {
        if (auto* joint = reinterpret_cast<RevoluteJoint2D*>(e->joint->GetUserData().pointer)) {
            joint->joint_ = nullptr;
        }
    }
    State().world->DestroyBody(b);
}

// ---- shapes ----

void PhysicsShape2D::Awake() {
    PhysicsWorld2D::Watch();
    Queue(State().pendingShapes, this);
}

void PhysicsShape2D::Rebuild() {
    PhysicsWorld2D::Watch();
    Queue(State().pendingShapes, this);
}

// Destroys the fixture only when both it and its body belong to the present world; otherwise it
// just forgets the pointer. Calling it twice is harmless.
void PhysicsShape2D::Release() {
    b2Fixture* f = generation_ == State().generation ? static_cast<b2Fixture*>(fixture_) : nullptr;
    fixture_ = nullptr;
    Rigidbody2D* body = body_.Get();
    b2Body* b = body != nullptr ? LiveBody(body->body_, body->generation_) : nullptr;
    if (f != nullptr && b != nullptr) {
        b->DestroyFixture(f);
    }
}

// Drops the old fixture before anything can fail, so a shape with no body or a bad outline ends up
// with no fixture until it is queued again.
void PhysicsShape2D::Build() {
    Release();
    Rigidbody2D* body = nullptr;
    // The search starts at the shape's own object, so a body there wins over one on a parent.
    for (Transform* t = transform(); t != nullptr && body == nullptr; t = t->parent()) {
        body = t->gameObject()->GetComponent<Rigidbody2D>();
    }
    if (body == nullptr) {
        Log::Warn("physics: shape on \"{}\" has no body", gameObject()->name());
        return;
    }
    body->Build();
    b2Body* b = LiveBody(body->body_, body->generation_);
    if (b == nullptr) {
        return;
    }
    body_ = Ref<Rigidbody2D>(body);
    // The shape's place in the body, from the transforms as they stand.
    Transform* bt = body->transform();
    const Vec3 origin = bt->InverseTransformPoint(transform()->position());
    const float turn = (transform()->rotation() - bt->rotation()) * kDegToRad;
    const float c = std::cos(turn);
    const float s = std::sin(turn);
    // Adds the offset, turns the point into the body's axes, then shifts it by the shape's origin.
    // With origin (50, 0), a turn of 90 degrees and no offset, (10, 0) lands at (50, 10) pixels,
    // or (0.5, 0.1) metres.
    auto place = [&](Vec2 p) {
        p = p + offset;
        return ToMetres({origin.x + p.x * c - p.y * s, origin.y + p.x * s + p.y * c});
    };

    b2CircleShape circle;
    b2PolygonShape polygon;
    b2FixtureDef def;
    if (IsCircle()) {
        circle.m_p = place({0.0f, 0.0f});
        circle.m_radius = Radius() / PhysicsWorld2D::kPixelsPerMetre;
        def.shape = &circle;
    } else {
        std::vector<Vec2> pts = Points();
        if (pts.size() < 3 || pts.size() > b2_maxPolygonVertices) {
            Log::Warn("physics: outline of \"{}\" has {} points", gameObject()->name(), pts.size());
            return;
        }
        std::vector<b2Vec2> v;
        for (Vec2 p : pts) {
            v.push_back(place(p));
        }
        // The shoelace sum gives twice the signed area in square metres. A 10 by 10 pixel square
        // gives 0.02 and passes, while points on one line give about 0 and are turned away before
        // Box2D asserts on them. The absolute value accepts either winding.
        float area = 0.0f;
        for (size_t i = 0; i < v.size(); ++i) {
            const b2Vec2 a = v[i];
            const b2Vec2 b = v[(i + 1) % v.size()];
            area += a.x * b.y - a.y * b.x;
        }
        if (std::fabs(area) < 1e-4f) {
            Log::Warn("physics: outline of \"{}\" is degenerate", gameObject()->name());
            return;
        }
        polygon.Set(v.data(), static_cast<int32>(v.size()));
        def.shape = &polygon;
    }
    def.density = density;
    def.friction = friction;
    def.restitution = restitution;
    def.isSensor = isSensor;
    def.filter.categoryBits = categoryBits;
    def.filter.maskBits = isActiveAndEnabled() ? maskBits : 0;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    fixture_ = b->CreateFixture(&def);
    generation_ = State().generation;
}

void PhysicsShape2D::ApplyFilter() {
    b2Fixture* f = generation_ == State().generation ? static_cast<b2Fixture*>(fixture_) : nullptr;
    if (f == nullptr) {
        return;
    }
    // Starts from the fixture's present filter so that its group index is kept.
    b2Filter filter = f->GetFilterData();
    filter.categoryBits = categoryBits;
    // A switched-off shape touches nothing.
    filter.maskBits = isActiveAndEnabled() ? maskBits : 0;
    // Box2D filters existing contacts again after this call, so the change also reaches shapes
    // already touching.
    f->SetFilterData(filter);
}

void PhysicsShape2D::OnEnable() {
    ApplyFilter();
}

void PhysicsShape2D::OnDisable() {
    ApplyFilter();
}

void PhysicsShape2D::OnDestroy() {
    Release();
}

// ---- joints ----

void RevoluteJoint2D::Awake() {
    PhysicsWorld2D::Watch();
    Queue(State().pendingJoints, this);
}

namespace {
b2RevoluteJoint* LiveJoint(void* joint, uint64_t generation) {
    return generation == State().generation ? static_cast<b2RevoluteJoint*>(joint) : nullptr;
}
}  // namespace

// Starts from a clean slate, then makes sure both bodies exist, as the component queue gives no
// order between objects.
void RevoluteJoint2D::Build() {
    Release();
    auto* own = gameObject()->GetComponent<Rigidbody2D>();
    if (own == nullptr) {
        Log::Warn("physics: joint on \"{}\" has no body", gameObject()->name());
        return;
    }
    own->Build();
    b2Body* b = LiveBody(own->body_, own->generation_);
    // Read after own->Build(), because making the first body is what creates the world and its
    // ground.
    b2Body* a = State().ground;
    if (Rigidbody2D* other = connectedBody.Get()) {
        other->Build();
        a = LiveBody(other->body_, other->generation_);
    }
    if (a == nullptr || b == nullptr) {
        return;
    }
    b2RevoluteJointDef def;
    // The anchor is the own body's centre position, and the present relative angle becomes zero.
    // Limits of -30 and 45 on a body built at 10 degrees against the ground thus allow -20 to 55
    // degrees.
    def.Initialize(a, b, b->GetPosition());
    def.enableLimit = enableLimit;
    def.lowerAngle = lowerAngle * kDegToRad;
    def.upperAngle = upperAngle * kDegToRad;
    def.enableMotor = motorEnabled_;
    def.motorSpeed = motorSpeed_ * kDegToRad;
    // Starts at 0 by default, and a motor without torque cannot turn anything, so enabling it and
    // setting a speed is not enough.
    def.maxMotorTorque = maxMotorTorque_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    joint_ = World()->CreateJoint(&def);
    generation_ = State().generation;
}

void RevoluteJoint2D::Release() {
    b2RevoluteJoint* j = LiveJoint(joint_, generation_);
    joint_ = nullptr;
    if (j != nullptr) {
        State().world->DestroyJoint(j);
    }
}

void RevoluteJoint2D::OnDestroy() {
    Release();
}

void RevoluteJoint2D::SetMotorEnabled(bool on) {
    motorEnabled_ = on;
    if (b2RevoluteJoint* j = LiveJoint(joint_, generation_)) {
        j->EnableMotor(on);
        // Body B is the joint's own body, as Build passes it second; asleep, it would not respond
        // to the motor.
        j->GetBodyB()->SetAwake(true);
    }
}

void RevoluteJoint2D::SetMotorSpeed(float degreesPerSecond) {
    motorSpeed_ = degreesPerSecond;
    if (b2RevoluteJoint* j = LiveJoint(joint_, generation_)) {
        j->SetMotorSpeed(degreesPerSecond * kDegToRad);
        j->GetBodyB()->SetAwake(true);
    }
}

void RevoluteJoint2D::SetMaxMotorTorque(float torque) {
    maxMotorTorque_ = torque;
    if (b2RevoluteJoint* j = LiveJoint(joint_, generation_)) {
        j->SetMaxMotorTorque(torque);
    }
}

// Measured from the bodies, not the requested motor speed; 0 while no joint is built.
float RevoluteJoint2D::jointSpeed() const {
    b2RevoluteJoint* j = LiveJoint(joint_, generation_);
    return j != nullptr ? j->GetJointSpeed() * kRadToDeg : 0.0f;
}

float RevoluteJoint2D::jointAngle() const {
    b2RevoluteJoint* j = LiveJoint(joint_, generation_);
    return j != nullptr ? j->GetJointAngle() * kRadToDeg : 0.0f;
}

}  // namespace engine
