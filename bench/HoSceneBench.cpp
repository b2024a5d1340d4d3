// Cost of the hidden-object picture: building scene 3 from the start
// location's layout, and one frame of the built scene at rest and while an
// item flies into the panel. The game is booted as the tests' harness does
// and the location's bundle fetched as a launch from the map fetches it.
#include "engine/core/GameObject.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/ContentManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOSceneBuilder.h"
#include "game/hidden_object/HoItem.h"
#include "game/hidden_object/HoPanel.h"
#include "game/loader/GameLoader.h"
#include "game/loader/OrvoGDPRPopup.h"
#include "game/map/MapController.h"
#include "tests/support/StartupHarness.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace game;

// Builds and steps scene 3 in one booted game that the three benchmarks share through Run().
// PictureRun gets past the consent to the map, fetches the location's bundle and only then sets
// the ids of the location to show. Its ready flag guards every use: without it no benchmark loads
// the scene. Load() then starts scene 3 afresh for each caller, inside the timed loop for the
// build and before it for the two frame benchmarks.
constexpr const char* kLocation = "lucys_trunk";

struct PictureRun {
    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
    bool ready = false;

    PictureRun() {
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
        // Fetch() runs only once the map is up, as it looks the location up in the game's content.
        // If either fails, the ids stay unset and ready stays false.
        ready = OnMap() && Fetch();
        if (ready) {
            GameManager::LocationId = kLocation;
            GameManager::SectorId = "sector_46";
            GameManager::SceneVersion = 0;
        }
    }
    bool Fetch() {
        bool done = false;
        // Subscribed before the request below, so a completion raised during that call is not
        // missed. Other bundles may finish too: only this location's id sets done, and a later
        // event cannot clear it.
        engine::Subscription s =
            GameManager::EventManager->OnAssetBundleDownloadCompleted.Subscribe(
                [&](const std::string& id, int32_t) { done = done || id == kLocation; });
        const Location* location =
            GameManager::ContentManager->GetLocation(GameManager::MapId, "sector_46", kLocation);
        if (location == nullptr) {
            return false;
        }
        GameManager::AssetBundleManager->Get(kLocation, location->hoLocation.GetVersionCount(), 3);
        // Gives up after 4000 steps and returns false, so a missing bundle ends in a skipped
        // benchmark instead of a hang.
        for (int i = 0; i < 4000 && !done; ++i) {
            game->io().http().WaitForActivity(1);
            game->Step();
        }
        return done;
    }
    // The step after the load lets the scene come up before the builder is searched for; the
    // result may be null. The build benchmark therefore times the load, one frame and the search
    // together. Do not keep a builder from an earlier call, since the scene is loaded again.
    HOSceneBuilder* Load() {
        game->LoadScene(3);
        game->Step();
        return engine::GameObject::FindObjectOfType<HOSceneBuilder>(true);
    }
    static bool ConsentShown() {
        GameLoader* loader = startup_test::Loader();
        return loader != nullptr && loader->orvoGDPRPopup &&
               loader->orvoGDPRPopup->gameObject()->activeInHierarchy();
    }
    static bool OnMap() {
        MapController* map = GameManager::MapController.Get();
        return map != nullptr && map->startedUp();
    }
};

PictureRun& Run() {
    static PictureRun run;
    return run;
}

void BM_HoSceneBuild(benchmark::State& state) {
    PictureRun& run = Run();
    if (!run.ready) {
        state.SkipWithError("the start location's bundle did not arrive");
        return;
    }
    size_t items = 0;
    for (auto _ : state) {
        HOSceneBuilder* builder = run.Load();
        // A null builder counts as zero items, so a failed build shows in the counter, which
        // reports the last iteration.
        items = builder != nullptr ? builder->hoItemList.size() : 0;
        benchmark::DoNotOptimize(items);
    }
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_HoSceneBuild)->Unit(benchmark::kMillisecond);

void BM_HoSceneFrameAtRest(benchmark::State& state) {
    PictureRun& run = Run();
    // Null covers both a bundle that did not arrive and a scene without a builder, so one check
    // serves for both.
    HOSceneBuilder* builder = run.ready ? run.Load() : nullptr;
    if (builder == nullptr) {
        state.SkipWithError("scene 3 did not build");
        return;
    }
    for (auto _ : state) {
        run.game->Step();
    }
}
BENCHMARK(BM_HoSceneFrameAtRest);

void BM_HoSceneFrameTakingItems(benchmark::State& state) {
    PictureRun& run = Run();
    HOSceneBuilder* builder = run.ready ? run.Load() : nullptr;
    if (builder == nullptr || builder->hoItemList.size() < 6) {
        state.SkipWithError("scene 3 did not build");
        return;
    }
    // A copy, because finds are erased from it while the builder's own list must stay whole. With
    // the six items required above, three finds still leave three.
    std::vector<HoItem*> list;
    for (HoItem* item : builder->hoItemList) {
        item->SetActive(true);
        list.push_back(item);
    }
    // The panel gets the full list before the first find, so the items taken below are among those
    // it was given.
    GameManager::HOPanel->CreateSlots(list, HoType::Type::WORDS);
    // Finds fall on frames 0, 60 and 120, and later frames only step. A run of 100 iterations thus
    // has two finds and a long one three, so the average time depends on the length of the run.
    // Both counters restart with each call, together with a freshly loaded scene.
    size_t next = 0;
    int frame = 0;
    for (auto _ : state) {
        // A find every second while items are left: the flight and the refill.
        if (frame++ % 60 == 0 && next < 3 && !list.empty()) {
            HoItem* item = list.front();
            // Erased before it is taken, so the next find gets a different item.
            list.erase(list.begin());
            item->TakeItem();
            ++next;
        }
        run.game->Step();
    }
}
BENCHMARK(BM_HoSceneFrameTakingItems);

}  // namespace

BENCHMARK_MAIN();
