// Frames of the town map through the software backend at 1920x1080, from a
// save with three stars. One map start opens the video packs' announcement
// over the daily gifts (not yet announced), the other only the daily gifts;
// both are closed. Measured: the first seconds of a start under its windows
// against the same windows later (the backdrop keeps its window's snapshot),
// an idle map drawn every frame after the announcement against one without
// it, the same as a play script draws it (only frames it reads), and the
// drawn frame, still and while a drag pans the map, against the 16.7 ms of a
// 60 Hz frame. Then the start location's
// hidden-object scene of a fresh game, drawn every frame once its blurred
// start screen is closed, against the same 16.7 ms.

#include "bench/BenchFixtureSave.h"
#include "bench/BenchRatio.h"

#include "app/GameWiring.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/script/PlayScript.h"
#include "engine/script/ScriptRunner.h"
#include "engine/video/VideoPlayer.h"
#include "game/core/GameManager.h"
#include "game/map/MapCamera.h"
#include "game/map/MapController.h"
#include "game/save/PlayerManager.h"
#include "game/save/SaveFile.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A player with three stars whose first map start this is: consent, then the
// daily gifts of the start closed.
constexpr const char* kWithoutWindow = R"(wait 4
expect-scene 1
wait 3
tap-name Accept
expect-scene 2
wait 3
back
wait 3
)";

// To the map start that opens the announcement over the daily gifts.
constexpr const char* kToTheWindow = R"(wait 4
expect-scene 1
wait 3
tap-name Accept
expect-scene 2
)";

// A fresh game from the map into the start location's scene, its start
// screen (a window over the blurred scene) tapped away.
constexpr const char* kToTheScene = R"(wait 4
expect-scene 1
wait 3
tap-name Accept
expect-scene 2
wait 3
tap-name NoButton
wait 2
back
wait 1
tap-name TopPanelCloseButton
wait 1
tap-name sector_46
wait 1.5
tap-name PlayButton
wait 1.5
tap-name Lucy's Trunk
wait 8
expect-scene 3
wait 2
tap-name DialogNextButton
wait 1
tap-name DialogNextButton
wait 1
tap-name DialogNextButton
wait 1
tap-name DialogNextButton
wait 2
tap-name HOStartScreen
wait 2
)";

// The same with the video packs' announcement over the daily gifts, closed first.
constexpr const char* kAfterWindow = R"(wait 4
expect-scene 1
wait 3
tap-name Accept
expect-scene 2
wait 3
expect-text Free packs!
back
wait 1
back
wait 3
)";

class DrawnMap {
public:
    // `announced`: the video packs were announced in an earlier run;
    // `fresh`: no save, a first start.
    explicit DrawnMap(bool announced, bool fresh = false)
        : folder_(std::filesystem::temp_directory_path() /
                  ("lanternhall-drawnbench-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        engine::Log::SetLevel(engine::LogLevel::Warn);
        if (!fresh) {
            error_ =
                bench::PlaceFixtureSave(LANTERNHALL_BENCH_DATA_DIR, folder_, "video_packs.json");
        }
        engine::EngineConfig config;
        config.wallClock = std::make_shared<engine::SystemWallClock>();
        engine_ = std::make_unique<engine::Engine>(config);
        engine_->SetWorkWait(5.0);
        io_ = std::make_unique<engine::IoSystem>(*engine_, folder_,
                                                 engine::IoSystem::DefaultAssetDir());
        // The golden tome's news would open at the same start; it was seen.
        io_->prefs().SetInt(game::PlayerManager::UnlockSpecialBookId, 0);
        if (announced) {
            io_->prefs().SetInt(game::PlayerManager::UnlockMainAndSpecialCurrencyId, 0);
        }
        io_->prefs().Save();
        renderer_ = std::make_unique<engine::Renderer>(
            *engine_, engine::RenderBackend::Create("software", 1920, 1080));
        engine::AudioSystem::Install(engine::AudioSystem::CreateBackend("null"));
        engine::VideoPlayer::SetBackend("null");
        app::GameWiring::Options wiring;
        wiring.game = game::GameSettings{
            folder_.string(), LANTERNHALL_DEFAULT_CONTENT_URL, "", false, "", ""};
        wiring.headless = true;
        wiring.platform.adPlaceholderSeconds = 0.0;
        wiring_ = std::make_unique<app::GameWiring>(*engine_, io_->prefs(), std::move(wiring));
    }
    ~DrawnMap() {
        engine_->scenes().UnloadAll();
        wiring_.reset();
        engine::AudioSystem::Shutdown();
        io_.reset();
        engine_.reset();
        renderer_.reset();
        game::GameManager::ResetRunState();
        std::filesystem::remove_all(folder_);
    }

    // Plays to the idle map; the error when it did not get there.
    std::string Play(const char* text) {
        if (!error_.empty()) {
            return error_;
        }
        engine::PlayScript script;
        std::string error;
        if (!engine::PlayScript::Parse(text, "to the map", script, error)) {
            return error;
        }
        // As the game plays a script: frames drawn only when read.
        renderer_->SetDrawOnDemand(true);
        engine::ScriptRunner runner(std::move(script));
        runner.Attach(*engine_);
        for (int i = 0; i < 120 * 60 && !runner.finished(); ++i) {
            engine_->Step(kFrame);
        }
        runner.Detach();
        if (!runner.finished()) {
            return "the script did not finish";
        }
        return runner.exitCode() == 0 ? std::string() : runner.failure();
    }

    void Step() { engine_->Step(kFrame); }
    engine::Renderer& renderer() { return *renderer_; }

private:
    std::filesystem::path folder_;
    std::string error_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::IoSystem> io_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<app::GameWiring> wiring_;
};

// One map at a time (the game's services are process-wide), kept between the
// runs of a benchmark and released before the engine's statics go at exit.
std::unique_ptr<DrawnMap> map;
bool mapWindow = false;
std::string mapError;

DrawnMap* Map(bool window, std::string& error) {
    if (!map || mapWindow != window) {
        map.reset();
        map = std::make_unique<DrawnMap>(/*announced=*/!window);
        mapWindow = window;
        mapError = map->Play(window ? kAfterWindow : kWithoutWindow);
    }
    error = mapError;
    return map.get();
}

// A run of a play script draws a frame only for a screenshot (or a blur that
// takes its picture): an idle map draws none, after a window as before it.
void ScriptMapFrames(benchmark::State& state, bool window) {
    std::string error;
    DrawnMap* map = Map(window, error);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    map->renderer().SetDrawOnDemand(true);
    const uint64_t before = map->renderer().backend().framesSubmitted();
    for (auto _ : state) {
        map->Step();
    }
    state.counters["drawn_per_frame"] =
        static_cast<double>(map->renderer().backend().framesSubmitted() - before) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

void BM_ScriptMapFrame(benchmark::State& state) {
    ScriptMapFrames(state, false);
}
BENCHMARK(BM_ScriptMapFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_ScriptMapFrameAfterWindow(benchmark::State& state) {
    ScriptMapFrames(state, true);
}
BENCHMARK(BM_ScriptMapFrameAfterWindow)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The first two seconds of a map start under its windows, every frame drawn,
// against the frames of the same windows a few seconds later: the backdrop
// keeps the snapshot its window took and is not blurred again each frame.
void BM_DrawnMapStartUnderWindows(benchmark::State& state) {
    map.reset();  // one game at a time
    DrawnMap start(/*announced=*/false);
    if (std::string error = start.Play(kToTheWindow); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    start.renderer().SetDrawOnDemand(false);
    using Clock = std::chrono::steady_clock;
    auto framesMs = [&](int frames) {
        const Clock::time_point begin = Clock::now();
        for (int i = 0; i < frames; ++i) {
            start.Step();
        }
        return std::chrono::duration<double, std::milli>(Clock::now() - begin).count() / frames;
    };
    double first = 0.0;
    double later = 0.0;
    for (auto _ : state) {
        first = framesMs(90);
        framesMs(120);
        later = framesMs(90);
    }
    state.counters["start_ms"] = first;
    state.counters["later_ms"] = later;
    state.counters["start_vs_later"] = later > 0.0 ? first / later : 0.0;
}
BENCHMARK(BM_DrawnMapStartUnderWindows)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every frame drawn, as a run with a screenshot at its end or a window draws.
void DrawnMapFrames(benchmark::State& state, bool window) {
    std::string error;
    DrawnMap* map = Map(window, error);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    map->renderer().SetDrawOnDemand(false);
    for (auto _ : state) {
        map->Step();
    }
}
void BM_DrawnMapFrame(benchmark::State& state) {
    DrawnMapFrames(state, false);
}
BENCHMARK(BM_DrawnMapFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// Every frame drawn while a finger drags the map sideways at a steady pace,
// back and forth so the camera stays inside the map: the camera moves each
// frame, so no frame looks like the one before. The drag goes on from one run
// of the benchmark to the next.
struct Pan {
    static constexpr int kDragFrames = 75;  // 600 px a drag, 480 px/s
    static constexpr float kStep = 8.0f;
    engine::Vec2 finger{1260.0f, 540.0f};
    float direction = -1.0f;  // the first drag leftwards: the camera starts at the left
    int frame = 0;
    bool down = false;

    static void Push(engine::InputEvent::Type type, engine::Vec2 at) {
        engine::InputEvent e;
        e.type = type;
        e.position = at;
        engine::Input::Push(e);
    }
    // This frame's finger: one step on, or the next drag begun the other way.
    void Next() {
        if (!down || frame == kDragFrames) {
            if (down) {
                Push(engine::InputEvent::Type::PointerUp, finger);
                direction = -direction;
            }
            Push(engine::InputEvent::Type::PointerDown, finger);
            down = true;
            frame = 0;
            return;
        }
        finger.x += direction * kStep;
        Push(engine::InputEvent::Type::PointerMove, finger);
        ++frame;
    }
};
Pan pan;

void BM_DrawnMapPanFrame(benchmark::State& state) {
    std::string error;
    DrawnMap* map = Map(false, error);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    map->renderer().SetDrawOnDemand(false);
    const game::MapController* controller = game::GameManager::MapController.Get();
    const game::MapCamera* mapCamera = controller != nullptr ? controller->MapCamera() : nullptr;
    const engine::Camera* camera = mapCamera != nullptr ? mapCamera->MainCamera() : nullptr;
    if (camera == nullptr) {
        state.SkipWithError("the map has no camera");
        return;
    }
    double travelled = 0.0;
    float last = camera->transform()->position().x;
    for (auto _ : state) {
        pan.Next();
        map->Step();
        const float now = camera->transform()->position().x;
        travelled += std::abs(now - last);
        last = now;
    }
    // Map units the camera moved a frame: 0 would measure a still map.
    state.counters["camera_moved_per_frame"] =
        travelled / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}
BENCHMARK(BM_DrawnMapPanFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
void BM_DrawnMapFrameAfterWindow(benchmark::State& state) {
    DrawnMapFrames(state, true);
}
BENCHMARK(BM_DrawnMapFrameAfterWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The hidden-object scene of a fresh game, drawn every frame after its
// blurred start screen closed.
void BM_DrawnHoFrame(benchmark::State& state) {
    map.reset();  // one game at a time
    DrawnMap scene(/*announced=*/false, /*fresh=*/true);
    if (std::string error = scene.Play(kToTheScene); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    scene.renderer().SetDrawOnDemand(false);
    for (auto _ : state) {
        scene.Step();
    }
}
BENCHMARK(BM_DrawnHoFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    const int code = bench::RunWithRatios(
        argc, argv,
        {bench::Ratio::FromCounter("drawn_map_start_under_windows_vs_later",
                                   "BM_DrawnMapStartUnderWindows", "start_vs_later", 2.0),
         bench::Ratio{"drawn_map_frame_after_window_vs_without",
                      "BM_DrawnMapFrameAfterWindow",
                      "BM_DrawnMapFrame",
                      0.0,
                      2.0,
                      {}},
         bench::Ratio{"script_map_frame_after_window_vs_without",
                      "BM_ScriptMapFrameAfterWindow",
                      "BM_ScriptMapFrame",
                      0.0,
                      2.0,
                      {}},
         bench::Ratio::ToBudget("drawn_map_frame_vs_16.7ms", "BM_DrawnMapFrame", 16.667e6, 1.0),
         bench::Ratio::ToBudget("drawn_map_pan_frame_vs_16.7ms", "BM_DrawnMapPanFrame", 16.667e6,
                                1.0),
         bench::Ratio::ToBudget("drawn_map_frame_after_window_vs_16.7ms",
                                "BM_DrawnMapFrameAfterWindow", 16.667e6, 1.0),
         bench::Ratio::ToBudget("drawn_ho_frame_vs_16.7ms", "BM_DrawnHoFrame", 16.667e6, 1.0)});
    map.reset();
    return code;
}
