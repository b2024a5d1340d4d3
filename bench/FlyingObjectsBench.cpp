// Cost of one frame of the town map with flying objects over it: the game
// booted as the app does, the map reached, every flight path taken by an
// object that flies, turns, swings and moves its tooltip, then frames stepped.
#include "engine/core/GameObject.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/flying/FlyingObjectController.h"
#include "game/flying/FlyingObjectManager.h"
#include "game/loader/GameLoader.h"
#include "game/loader/OrvoGDPRPopup.h"
#include "game/map/MapController.h"
#include "tests/support/StartupHarness.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace game;

// Measures the cost of a map frame by stepping a game that one shared FlyingRun has already
// prepared. Its constructor accepts the consent, waits for the map, loads the flying objects'
// bundle, puts objects on free paths and lets them settle; the order matters, as each stage builds
// on the one before. Run() creates that state on first use, and the benchmark then times Step()
// alone. The count of objects in flight is the link between them: zero means the setup fell short,
// and the benchmark skips.
struct FlyingRun {
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    size_t flying = 0;

    FlyingRun() {
        startup_test::ResetStatics();
        game = startup_test::Boot(LANTERNHALL_DEFAULT_CONTENT_URL, data.path());
        for (int i = 0; i < 4000 && !ConsentShown(); ++i) {
            game->Step();
        }
        if (GameLoader* loader = startup_test::Loader()) {
            loader->orvoGDPRPopup->Accept();
        }
        // Each step first waits on HTTP, so the 4000 tries are not used up while a download is
        // still on its way. Running out is not reported here: the setup goes on and its result
        // shows in the final count.
        for (int i = 0; i < 4000 && !OnMap(); ++i) {
            game->io().http().WaitForActivity(1);
            game->Step();
        }
        game->StepSeconds(2.0);
        FlyingObjectManager* manager = GameManager::FlyingObjectManager.Get();
        FlyingObjectController* controller = GameManager::FlyingObjectController.Get();
        AssetBundleManager* bundles = GameManager::AssetBundleManager.Get();
        if (manager == nullptr || controller == nullptr || bundles == nullptr) {
            return;
        }
        bundles->LoadFlyingObjectsAssetBundle(true, false, false);
        for (int i = 0; i < 4000 && !bundles->IsFlyingObjectsAssetBundleLoaded(); ++i) {
            game->io().http().WaitForActivity(1);
            game->Step();
        }
        // The path is asked for again on each round because the placement below takes one. With
        // three free paths and five objects, three are placed and the fourth round gets a negative
        // path and stops.
        for (const FlyingObject& o : manager->GetFlyingObjects(true)) {
            const int32_t path = manager->GetAvailablePath();
            if (path < 0) {
                break;
            }
            // The manager has to hold the object as bought, built and placed on the path before
            // the controller is told to show it on that same path.
            manager->BuyFlyingObject(o.id);
            manager->FinishBuildingFlyingObject(o.id);
            manager->PlaceFlyingObjectOnMap(o.id, path);
            controller->AddToMap(o.id, path, false);
        }
        bundles->UnloadFlyingObjectsAssetBundle();
        // Past the appearing bounce: they fly from here.
        game->StepSeconds(1.5);
        // Counted from what the controller has on the map, not from the rounds of the loop above,
        // so an object that never appeared does not count.
        flying = controller->OnMapCount();
    }
    static bool ConsentShown() {
        GameLoader* loader = startup_test::Loader();
        return loader != nullptr && loader->orvoGDPRPopup &&
               loader->orvoGDPRPopup->gameObject()->activeInHierarchy();
    }
    static bool OnMap() {
        MapController* map = GameManager::MapController.Get();
        return map != nullptr && map->startedUp() && map->onTargetSector;
    }
};

FlyingRun& Run() {
    // A function-local static: the slow boot happens once, outside the timed loop, however often
    // the library calls the benchmark to settle its iteration count.
    static FlyingRun run;
    return run;
}

void BM_MapFrameWithFlyingObjects(benchmark::State& state) {
    FlyingRun& run = Run();
    if (run.flying == 0) {
        state.SkipWithError("no flying object reached the map");
        return;
    }
    for (auto _ : state) {
        run.game->Step();
    }
    state.counters["flying"] = static_cast<double>(run.flying);
}
BENCHMARK(BM_MapFrameWithFlyingObjects);

}  // namespace

BENCHMARK_MAIN();
