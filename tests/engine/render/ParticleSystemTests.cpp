/*
 * Runs a ParticleSystem through simulated time and checks how many particles live, where they fly
 * and how they are coloured. The first test lets the game's steps emit and expire them; the second
 * switches automatic play off and calls Emit and Simulate by hand, so counts come out exact. Its
 * end renders one particle to read the colour from the draw command.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

TEST(ParticleSystemTest, EmitsAtItsRateAndParticlesExpire) {
    testsupport::TestGame game;
    auto* go = GameObject::Create("sparks");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->rate = 30;
    ps->lifetime = 0.5f;
    EXPECT_TRUE(ps->isPlaying());  // plays on awake
    game.StepSeconds(0.25);
    // 30 per second for 0.25 s is 7.5, and nothing has reached 0.5 s yet.
    EXPECT_NEAR(static_cast<double>(ps->particleCount()), 7.5, 1.0);
    game.StepSeconds(1.0);
    // Steady state: rate x lifetime alive.
    EXPECT_NEAR(static_cast<double>(ps->particleCount()), 15.0, 1.0);

    ps->SetEmitting(false);
    // Longer than the 0.5 s lifetime, so the last particle emitted has expired too.
    game.StepSeconds(0.6);
    EXPECT_EQ(ps->particleCount(), 0u);

    ps->SetEmitting(true);
    game.StepSeconds(0.2);
    EXPECT_GT(ps->particleCount(), 0u);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0u);
    game.StepSeconds(0.2);
    EXPECT_EQ(ps->particleCount(), 0u);
    EXPECT_FALSE(ps->isPlaying());
}

TEST(ParticleSystemTest, ArcLimitsDirectionsAndColourFadesOverLife) {
    testsupport::TestGame game;
    auto* go = GameObject::Create("fountain");
    go->transform()->SetRotation(90);  // direction 90 relative: pointing left
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->Stop();
    ps->arcDegrees = 30;
    ps->speed = 10;
    ps->lifetime = 1;
    ps->startColor = {1, 1, 1, 1};
    ps->endColor = {1, 0, 0, 0};
    ps->Emit(200);
    for (const auto& p : ps->particles()) {
        // Within 15 degrees of straight left.
        EXPECT_GE(-p.velocity.x / p.velocity.Length(), std::cos(15.01f * kDegToRad));
        EXPECT_NEAR(p.velocity.Length(), 10.0f, 1e-3f);
    }
    // 200 are alive, so only 50 of the next 100 fit.
    ps->maxParticles = 250;
    ps->Emit(100);
    EXPECT_EQ(ps->particleCount(), 250u);

    Random::InitState(1);
    int expected = Random::Global().Range(0, 1 << 30);
    Random::InitState(1);
    ps->Emit(10);  // particles leave the shared random sequence alone
    EXPECT_EQ(Random::Global().Range(0, 1 << 30), expected);

    auto* camGo = GameObject::Create("cam");
    camGo->AddComponent<Camera>()->SetOrthographicSize(540);
    // Empties the full system first: at the cap of 250 the single Emit would add nothing.
    ps->Stop(true);
    ps->Emit(1);
    // Half of the 1 s lifetime, which takes green and alpha from 1 to 0.5.
    ps->Simulate(0.5f);
    game.renderer().RenderNow();
    const auto& cmds = game.renderer().FindPass("cam")->list.commands();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_NEAR(cmds[0].vertices[0].color.g, 0.5f, 1e-4f);
    EXPECT_NEAR(cmds[0].vertices[0].color.a, 0.5f, 1e-4f);
}

}  // namespace
