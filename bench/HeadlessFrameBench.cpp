// A headless frame of the idle town map with the null backend, as a headless
// run (tests, scripts, --headless) plays it. The budget is 16.7 us of wall time
// for a 1/60 s frame: 1,000 game seconds a wall second. The idle map has half
// of it; a map of 40 sectors (the sample's nine and copies of them further east)
// the whole.

#include "bench/BenchRatio.h"

#include "app/GameWiring.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/IoSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/script/PlayScript.h"
#include "engine/script/ScriptRunner.h"
#include "engine/video/VideoPlayer.h"
#include "game/core/GameManager.h"
#include "game/map/MapController.h"
#include "game/map/MapSceneRecord.h"
#include "game/map/MapSector.h"
#include "game/map/MapWorld.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A first start to the map, the tutorial's offer declined: the map as a
// player leaves it idle.
constexpr const char* kToTheMap = R"(wait 4
expect-scene 1
wait 3
tap-name Accept
expect-scene 2
wait 4
tap-name NoButton
wait 2
expect-text 2500
)";

class MapWorld {
public:
    MapWorld()
        : folder_(std::filesystem::temp_directory_path() /
                  ("lanternhall-framebench-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        engine::Log::SetLevel(engine::LogLevel::Warn);
        engine::EngineConfig config;
        config.wallClock = std::make_shared<engine::SystemWallClock>();
        engine_ = std::make_unique<engine::Engine>(config);
        engine_->SetWorkWait(5.0);
        io_ = std::make_unique<engine::IoSystem>(*engine_, folder_,
                                                 engine::IoSystem::DefaultAssetDir());
        renderer_ = std::make_unique<engine::Renderer>(
            *engine_, engine::RenderBackend::Create("null", 1920, 1080));
        engine::AudioSystem::Install(engine::AudioSystem::CreateBackend("null"));
        engine::VideoPlayer::SetBackend("null");
        app::GameWiring::Options wiring;
        wiring.game =
            game::GameSettings{folder_.string(), LANTERNHALL_DEFAULT_CONTENT_URL, "", false};
        wiring.headless = true;
        wiring.platform.adPlaceholderSeconds = 0.0;
        wiring_ = std::make_unique<app::GameWiring>(*engine_, io_->prefs(), std::move(wiring));
    }
    ~MapWorld() {
        engine_->scenes().UnloadAll();
        wiring_.reset();
        engine::AudioSystem::Shutdown();
        io_.reset();
        engine_.reset();
        renderer_.reset();
        game::GameManager::ResetRunState();
        std::filesystem::remove_all(folder_);
    }

    // Plays the way to the idle map; the error when it did not get there.
    std::string PlayToTheMap() {
        engine::PlayScript script;
        std::string error;
        if (!engine::PlayScript::Parse(kToTheMap, "to the map", script, error)) {
            return error;
        }
        engine::ScriptRunner runner(std::move(script));
        runner.Attach(*engine_);
        for (int i = 0; i < 60 * 60 && !runner.finished(); ++i) {
            engine_->Step(kFrame);
        }
        runner.Detach();
        if (!runner.finished()) {
            return "the script did not finish";
        }
        return runner.exitCode() == 0 ? std::string() : runner.failure();
    }

    void Step() { engine_->Step(kFrame); }

    // Builds copies of the map's sectors, one map width further east for each
    // round, until the map has this many, and gives them the state the map
    // gives its own. The number of sectors on the map afterwards.
    size_t GrowMapTo(size_t total) {
        game::MapController* map = game::GameManager::MapController.Get();
        std::vector<game::MapSector*> own;
        for (const auto& [id, ref] : game::MapController::sectors) {
            if (game::MapSector* sector = ref.Get()) {
                own.push_back(sector);
            }
        }
        if (map == nullptr || own.empty()) {
            return own.size();
        }
        const game::MapSceneRecord record = game::MapSceneRecord::LoadBuiltIn();
        std::vector<game::MapSector*> copies;
        {
            engine::AwakeBatch batch;
            for (size_t k = 0; own.size() + copies.size() < total; ++k) {
                const game::MapSector* from = own[k % own.size()];
                const engine::GameObject* root = from->gameObject()->parentObject();
                const engine::Vec3 at = root->transform()->position();
                const float east = 2048.0f * static_cast<float>(1 + k / own.size());
                copies.push_back(
                    game::MapWorld::BuildSector(from->Id(), at.x + east, at.y, record));
            }
        }
        Step();  // they start
        for (game::MapSector* copy : copies) {
            map->PrepareSector(copy);
        }
        return own.size() + copies.size();
    }

private:
    std::filesystem::path folder_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::IoSystem> io_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<app::GameWiring> wiring_;
};

// state.range(0): the sectors the map is grown to (0: as the content has it).
void BM_HeadlessMapFrame(benchmark::State& state) {
    MapWorld world;
    if (std::string error = world.PlayToTheMap(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const size_t sectors = world.GrowMapTo(static_cast<size_t>(state.range(0)));
    if (sectors < static_cast<size_t>(state.range(0))) {
        state.SkipWithError("the map has too few sectors to copy");
        return;
    }
    // A minute of the map first: timers, tooltips and the bar settle.
    for (int i = 0; i < 60 * 60; ++i) {
        world.Step();
    }
    for (auto _ : state) {
        world.Step();
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kFrame, benchmark::Counter::kIsRate);
    state.counters["sectors"] = static_cast<double>(sectors);
}
BENCHMARK(BM_HeadlessMapFrame)
    ->Arg(0)
    ->Arg(40)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv,
                                {bench::Ratio::ToBudget("headless_map_frame_vs_16.7us",
                                                        "BM_HeadlessMapFrame/0", 16667.0, 0.5),
                                 bench::Ratio::ToBudget("headless_map40_frame_vs_16.7us",
                                                        "BM_HeadlessMapFrame/40", 16667.0, 1.0)});
}
