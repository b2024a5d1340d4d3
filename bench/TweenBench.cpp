/*
 * Times only the manager's tick: creating the objects and starting their tweens happens before the
 * measured loop.
 */
#include "bench/BenchRatio.h"

#include "engine/anim/TweenManager.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <benchmark/benchmark.h>

#include <vector>

// Cost of one frame of the tween manager with 2,000 transform tweens running.
static void BM_Step2000Tweens(benchmark::State& state) {
    engine::Engine engine;
    const int count = static_cast<int>(state.range(0));
    std::vector<engine::GameObject*> objects;
    objects.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto* go = engine::GameObject::Create("t");
        objects.push_back(go);
        // Endless yoyo loops keep the load the same however many iterations the library picks; a
        // single one-second pass would be over after 60 ticks of 1/60 s.
        engine::Tweens::Move(go->transform(), {100.0f, static_cast<float>(i), 0}, 1.0)
            .SetEase(engine::EaseType::OutBack)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    engine::TweenManager& manager = engine::TweenManager::Get();
    for (auto _ : state) {
        manager.Tick(1.0 / 60.0, 1.0 / 60.0);
    }
    state.counters["tweens"] = static_cast<double>(manager.activeCount());
    // One item is one tween advanced by one tick, so an iteration with the argument 2000 counts
    // 2000 items.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_Step2000Tweens)->Arg(2000)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, {});
}
