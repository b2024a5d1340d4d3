// Cost of one frame of the town map with every sector of the sample content:
// the game booted as the app does, the map reached, then frames stepped with
// the camera at rest, while it pans, and while a lifted sector animates.
#include "engine/core/GameObject.h"
#include "engine/input/PolygonCollider2D.h"
#include "game/core/GameManager.h"
#include "game/loader/GameLoader.h"
#include "game/loader/OrvoGDPRPopup.h"
#include "game/map/MapCamera.h"
#include "game/map/MapController.h"
#include "game/map/MapSector.h"
#include "tests/support/StartupHarness.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace game;

// Declaration order matters: members are destroyed in reverse, so the game goes down before the
// temporary folder it was booted on.
struct MapRun {
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;

    // Both waits are capped at 4000 steps, so a boot that stalls ends instead of hanging. Nothing
    // is reported here: OnMap() simply stays false, and the benchmarks test it before they time
    // anything.
    MapRun() {
        startup_test::ResetStatics();
        game = startup_test::Boot(LANTERNHALL_DEFAULT_CONTENT_URL, data.path());
        for (int i = 0; i < 4000 && !ConsentShown(); ++i) {
            game->Step();
        }
        if (GameLoader* loader = startup_test::Loader()) {
            loader->orvoGDPRPopup->Accept();
        }
        for (int i = 0; i < 4000 && !OnMap(); ++i) {
            game->io().http().WaitForActivity(1);
            game->Step();
        }
        game->StepSeconds(2.0);
    }
    static bool ConsentShown() {
        GameLoader* loader = startup_test::Loader();
        return loader != nullptr && loader->orvoGDPRPopup &&
               loader->orvoGDPRPopup->gameObject()->activeInHierarchy();
    }
    // The null test comes first because the other two conditions read through the pointer.
    static bool OnMap() {
        MapController* map = GameManager::MapController.Get();
        return map != nullptr && map->startedUp() && map->onTargetSector;
    }
};

// The first caller pays for the boot, outside any timed loop. Later callers continue the same
// game, including whatever camera position or selection an earlier benchmark left.
MapRun& Run() {
    static MapRun run;
    return run;
}

void BM_MapFrameAtRest(benchmark::State& state) {
    MapRun& run = Run();
    if (!MapRun::OnMap()) {
        state.SkipWithError("the map did not start");
        return;
    }
    for (auto _ : state) {
        run.game->Step();
    }
    state.counters["sectors"] = static_cast<double>(MapController::sectors.size());
}
BENCHMARK(BM_MapFrameAtRest);

void BM_MapFramePanning(benchmark::State& state) {
    MapRun& run = Run();
    if (!MapRun::OnMap()) {
        state.SkipWithError("the map did not start");
        return;
    }
    MapCamera* camera = GameManager::MapController->MapCamera();
    float x = 0.0f;
    for (auto _ : state) {
        // Sweeps and jumps back: from 0 the steps of 7 reach 301, the next frame is -300, and
        // later sweeps run from -300 to 302.
        x = x > 300.0f ? -300.0f : x + 7.0f;
        camera->GotoPosition({x, 0.0f, 0.0f});
        run.game->Step();
    }
}
BENCHMARK(BM_MapFramePanning);

void BM_MapFrameSectorLifting(benchmark::State& state) {
    MapRun& run = Run();
    if (!MapRun::OnMap()) {
        state.SkipWithError("the map did not start");
        return;
    }
    MapController* map = GameManager::MapController.Get();
    MapSector* lane = map->GetSector("sector_46");
    // Starting at 0 makes the first timed frame a toggle, then frames 30, 60 and so on. The
    // direction comes from the sector's own state, so a selection left by an earlier call is
    // dropped first.
    int frame = 0;
    for (auto _ : state) {
        // Lifted and dropped again every half second of frames.
        if (frame++ % 30 == 0) {
            if (lane->Selected()) {
                map->Deselect(false);
            } else {
                map->Select(lane->Selectable());
            }
        }
        run.game->Step();
    }
}
BENCHMARK(BM_MapFrameSectorLifting);

}  // namespace

BENCHMARK_MAIN();
