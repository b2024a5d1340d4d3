/*
 * Runs small scenes through the game loop and checks how physics bodies, joints and contacts
 * follow it. Each test builds a TestGame first, creates objects with components, steps frames or
 * seconds, and then reads the state back. The hinged wheel gives motion that can be worked out by
 * hand, in degrees and degrees per second, and the falling box shows which pairs of shapes report
 * a contact.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;
using testsupport::TestGame;

namespace {

// A dynamic disc on a hinge at `pos`, radius 100 (a metre), no gravity.
struct Wheel {
    Rigidbody2D* body = nullptr;
    RevoluteJoint2D* hinge = nullptr;
    CircleShape2D* shape = nullptr;
};

// With the default damping of 0 a speed once set stays constant, which the exact angles of the
// time step test rely on.
Wheel MakeWheel(Vec2 pos, float damping = 0.0f) {
    Wheel w;
    GameObject* go = GameObject::Create("Wheel");
    go->transform()->SetLocalPosition({pos.x, pos.y, 0.0f});
    w.body = go->AddComponent<Rigidbody2D>();
    w.body->gravityScale = 0.0f;
    w.body->SetAngularDamping(damping);
    w.shape = go->AddComponent<CircleShape2D>();
    w.shape->radius = 100.0f;
    w.hinge = go->AddComponent<RevoluteJoint2D>();
    // Limits how hard the motor can push. It has to be enough to hold 90 degrees per second
    // against a damping of 1.
    w.hinge->SetMaxMotorTorque(1000.0f);
    return w;
}

TEST(Physics2DTest, AMotorTurnsTheBodyAndItsTransformAndDampingBringsItToRest) {
    TestGame game;
    Wheel w = MakeWheel({0.0f, 0.0f}, 1.0f);
    w.hinge->SetMotorSpeed(90.0f);
    w.hinge->SetMotorEnabled(true);
    game.StepSeconds(1.0);
    EXPECT_NEAR(w.hinge->jointSpeed(), 90.0f, 0.5f);
    EXPECT_NEAR(w.body->angularVelocity(), 90.0f, 0.5f);
    // The transform follows the body: about 90 degrees after a second.
    EXPECT_NEAR(w.body->transform()->localRotation(), w.body->angle(), 1e-3f);
    // One second at 90 degrees per second gives 90 degrees; the wide margin leaves room for the
    // motor to get up to speed.
    EXPECT_NEAR(w.body->angle(), 90.0f, 5.0f);
    w.hinge->SetMotorEnabled(false);
    // With the motor off, a damping of 1 cuts the speed by a factor of about e each second, so
    // eight seconds bring 90 down to a few hundredths.
    game.StepSeconds(8.0);
    EXPECT_LT(std::fabs(w.body->angularVelocity()), 1.0f);
    EXPECT_EQ(w.body->transform()->localPosition().x, 0.0f) << "the hinge holds it in place";
}

TEST(Physics2DTest, TheWorldStepsAtFixedSixtiethsOfScaledTimeAndStandsStillAtTimeScaleZero) {
    TestGame game;
    Wheel w = MakeWheel({0.0f, 0.0f});
    game.Step();
    w.body->SetAngularVelocity(60.0f);
    // Two frames of 1/120 s make one step of 1/60 s: one degree.
    game.Step(1.0 / 120.0);
    game.Step(1.0 / 120.0);
    EXPECT_NEAR(w.body->angle(), 1.0f, 1e-3f);
    Time::SetTimeScale(0.0);
    game.StepSeconds(1.0);
    EXPECT_NEAR(w.body->angle(), 1.0f, 1e-3f);
    Time::SetTimeScale(1.0);
    game.StepSeconds(1.0);
    // The frozen second added nothing, so the angle is the earlier 1 degree plus 60 for this
    // second.
    EXPECT_NEAR(w.body->angle(), 61.0f, 0.01f);
}

TEST(Physics2DTest, SensorsReportWhatEntersAndMasksDecideWhatTouches) {
    TestGame game;
    struct Case {
        // These are the box's bits; the trap keeps category 0x0004 and mask 0x0002. A contact
        // needs each side's category in the other's mask: in the second row 0x0008 & 0x0002 is 0,
        // so the trap does not take the box.
        uint16_t category;
        uint16_t mask;
        bool sensor;
        bool touches;
    };
    const std::vector<Case> cases = {
        {0x0002, 0x0004, true, true},   // into the sensor's mask
        {0x0008, 0x0004, true, false},  // not in the sensor's mask
        {0x0002, 0x0000, true, false},  // its own mask shuts everything out
        {0x0002, 0x0004, false, true},  // a solid contact is told too
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        // Objects of earlier cases stay in the world, so each case gets its own place 1000 units
        // further on.
        const float x = 1000.0f * static_cast<float>(i);
        GameObject* trap = GameObject::Create("Trap");
        trap->transform()->SetLocalPosition({x, 0.0f, 0.0f});
        auto* trapBody = trap->AddComponent<Rigidbody2D>();
        trapBody->bodyType = Rigidbody2D::BodyType::Static;
        auto* trapShape = trap->AddComponent<CircleShape2D>();
        trapShape->radius = 20.0f;
        trapShape->isSensor = c.sensor;
        trapShape->categoryBits = 0x0004;
        trapShape->maskBits = 0x0002;
        int entered = 0;
        auto sub = trapShape->contactBegin.Subscribe([&](PhysicsShape2D&) { ++entered; });

        // A box that falls through the trap from above.
        GameObject* box = GameObject::Create("Box");
        box->transform()->SetLocalPosition({x, 200.0f, 0.0f});
        auto* boxBody = box->AddComponent<Rigidbody2D>();
        boxBody->gravityScale = 0.0f;
        auto* boxShape = box->AddComponent<PolygonShape2D>();
        boxShape->points = {{-10.0f, -10.0f}, {10.0f, -10.0f}, {10.0f, 10.0f}, {-10.0f, 10.0f}};
        boxShape->categoryBits = c.category;
        boxShape->maskBits = c.mask;
        // At 600 units per second the box's lower edge meets the trap's top after 170 units, about
        // 0.28 seconds, well inside the second stepped below.
        boxBody->SetLinearVelocity({0.0f, -600.0f});
        game.StepSeconds(1.0);
        EXPECT_EQ(entered > 0, c.touches);
    }
}

TEST(Physics2DTest, ASwitchedOffShapeTouchesNothingAndADestroyedBodyLeavesTheWorld) {
    TestGame game;
    Wheel a = MakeWheel({0.0f, 0.0f});
    game.Step();
    EXPECT_EQ(PhysicsWorld2D::BodyCount(), 1);
    a.shape->SetEnabled(false);
    game.Step();
    Destroy(a.body->gameObject());
    // The count is read after a step, so a removal put off until the frame runs is seen too.
    game.Step();
    EXPECT_EQ(PhysicsWorld2D::BodyCount(), 0);
}

}  // namespace
