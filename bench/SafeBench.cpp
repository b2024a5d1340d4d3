// One resource gain as the game announces it while the safe listens, beside one
// plain save of the same player state. The gain saves twice (the player state's
// own save and the safe's), so it costs about two saves: the ratio says what
// the safe's counting adds on top of its save.

#include "bench/BenchRatio.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/IoSystem.h"
#include "game/content/ContentManager.h"
#include "game/content/MapDatabase.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/safe/SafeController.h"
#include "game/save/PlayerManager.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using R = game::Config::Resources;

// The player state of a new game on its own folder, the map's safe set up as
// the map's start sets it up.
class SafeWorld {
public:
    SafeWorld()
        : folder_(std::filesystem::temp_directory_path() /
                  ("lanternhall-safebench-" + std::to_string(::getpid()))) {
        engine::Log::SetLevel(engine::LogLevel::Warn);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        engine_ = std::make_unique<engine::Engine>();
        io_ = std::make_unique<engine::IoSystem>(*engine_, folder_,
                                                 engine::IoSystem::DefaultAssetDir());
        auto* go = engine::GameObject::Create("GameManager");
        go->AddComponent<game::EventManager>();
        go->AddComponent<game::TimeManager>();
        auto* content = go->AddComponent<game::ContentManager>();
        player_ = go->AddComponent<game::PlayerManager>();
        player_->Init(folder_);
        auto db = std::make_shared<game::MapDatabase>();
        db->id = "orvo";
        game::Safe safe;
        safe.safeId = "safe_bench";
        safe.durationOfShowingSafe = 3600;
        // A cap the run never reaches, so every gain is counted.
        safe.safeResources = {{2000000000, R::WOOD}, {50, R::HAMMER}};
        db->additionalFeature.safeContainer.safes = {safe};
        content->OnContentDownloaded("orvo", db);
        game::GameManager::MapId = "orvo";
        player_->SafeController()->Init();
    }
    ~SafeWorld() {
        engine_->scenes().UnloadAll();
        io_.reset();
        engine_.reset();
        game::GameManager::ResetRunState();
        std::filesystem::remove_all(folder_);
    }
    game::PlayerManager& player() { return *player_; }

private:
    std::filesystem::path folder_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::IoSystem> io_;
    game::PlayerManager* player_ = nullptr;
};

// PlayerManager.AddResource with its events and its save: the safe counts the
// gain and saves once more.
void BM_GainWithSafe(benchmark::State& state) {
    SafeWorld world;
    for (auto _ : state) {
        world.player().AddResource(R::WOOD, 1);
    }
}
BENCHMARK(BM_GainWithSafe)->Unit(benchmark::kMicrosecond);

void BM_PlainSave(benchmark::State& state) {
    SafeWorld world;
    for (auto _ : state) {
        world.player().SaveData();
    }
}
BENCHMARK(BM_PlainSave)->Unit(benchmark::kMicrosecond);

// Both sides in turn in one benchmark, on the same disk, so a mood of the disk
// falls on both alike and cannot flip the ratio; each side takes the first
// place every other time. The ratio is of their summed times.
void BM_GainWithSafeBesideSave(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    SafeWorld world;
    Clock::duration gain{};
    Clock::duration save{};
    auto timed = [](const auto& fn) {
        const auto t0 = Clock::now();
        fn();
        return Clock::now() - t0;
    };
    auto gainOnce = [&] { world.player().AddResource(R::WOOD, 1); };
    auto saveOnce = [&] { world.player().SaveData(); };
    bool gainFirst = true;
    for (auto _ : state) {
        Clock::duration g{};
        if (gainFirst) {
            g = timed(gainOnce);
            save += timed(saveOnce);
        } else {
            save += timed(saveOnce);
            g = timed(gainOnce);
        }
        gainFirst = !gainFirst;
        gain += g;
        state.SetIterationTime(std::chrono::duration<double>(g).count());
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["gain_us"] = std::chrono::duration<double, std::micro>(gain).count() / n;
    state.counters["save_us"] = std::chrono::duration<double, std::micro>(save).count() / n;
    state.counters["ratio"] =
        std::chrono::duration<double>(gain).count() / std::chrono::duration<double>(save).count();
}
BENCHMARK(BM_GainWithSafeBesideSave)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->MinTime(2.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    // Two saves and the counting: within two and a half plain saves.
    return bench::RunWithRatios(
        argc, argv,
        {bench::Ratio::FromCounter("gain_with_safe_vs_save", "BM_GainWithSafeBesideSave", "ratio",
                                   2.5)});
}
