#include "bench/BenchRatio.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/RectTransform.h"
#include "game/minigames/wheel/GameController.h"
#include "game/minigames/wheel/WheelScene.h"

#include <benchmark/benchmark.h>

#include <cmath>

// One fixed physics step of the wheel of fortune while it spins: the wheel
// body with its sector wedges and 18 studs, the pointer the studs strike on
// its sprung hinge, and the detector under it.
static void BM_WheelPhysicsStep(benchmark::State& state) {
    engine::Engine engine;
    engine::RectTransform* parent = engine::RectTransform::Create("Container");
    engine::GameObject* wheelGo = game::WOF::WheelScene::BuildWheel(parent);
    auto* controller = wheelGo->GetComponent<game::WOF::GameController>();
    game::WheelOfFortune wheel;
    wheel.Id = "bench";
    for (int i = 0; i < 6; ++i) {
        game::WheelOfFortuneReward r;
        r.Type = game::WheelOfFortune::Type::POINT;
        r.Amount = 10 * (i + 1);
        r.Angle = 60;
        wheel.Rewards.push_back(r);
    }
    controller->Init(wheel, nullptr, 0, "bench");
    engine::PhysicsWorld2D::StepOnce();
    engine::Rigidbody2D* body = controller->Spinner()->_body.Get();
    for (auto _ : state) {
        // Kept turning so every step has stud contacts to solve.
        if (std::abs(body->angularVelocity()) < 300.0f) {
            body->SetAngularVelocity(-900.0f);
        }
        engine::PhysicsWorld2D::StepOnce();
    }
    state.counters["bodies"] = engine::PhysicsWorld2D::BodyCount();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WheelPhysicsStep)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // A step has to leave the frame almost whole: a quarter of a millisecond.
    return bench::RunWithRatios(
        argc, argv,
        {bench::Ratio::ToBudget("wheel_step_vs_budget", "BM_WheelPhysicsStep", 250000.0, 1.0)});
}
