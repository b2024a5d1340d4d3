#include "engine/io/AtomicFile.h"
#include "game/save/SaveFile.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

namespace {

// A late-game record: every sector unlocked and played, long id lists.
game::SaveData LateGame() {
    game::SaveData d;
    d.playerInfo = game::PlayerInfo{};
    d.playerInfo->playerId = "bench";
    game::MapData map;
    map.mapId = "orvo";
    for (int s = 0; s < 60; ++s) {
        game::SectorData sector;
        sector.sectorId = "sector_" + std::to_string(s);
        sector.upgradeLevel = 5;
        for (int l = 0; l < 8; ++l) {
            sector.locationData.push_back(
                {"location_" + std::to_string(s) + "_" + std::to_string(l),
                 4200,
                 98000,
                 false,
                 {}});
        }
        map.sectorData.push_back(std::move(sector));
    }
    d.mapData = game::MapDataList{{map}, {}};
    for (int i = 0; i < 480; ++i) {
        d.inventoryData.push_back({"orvo",
                                   "sector_" + std::to_string(i / 8),
                                   "location_" + std::to_string(i),
                                   {"a", "b", "c"},
                                   {}});
    }
    for (int r = 0; r < 19; ++r) {
        d.resourceData.push_back({r, 100000 + r, {}});
    }
    d.dialogData = game::DialogData{};
    d.watchedCutscenes = game::WatchedCutscenes{};
    for (int i = 0; i < 400; ++i) {
        d.dialogData->dialogs.push_back("dialog_" + std::to_string(i));
        d.watchedCutscenes->ids.push_back("cutscene_" + std::to_string(i));
    }
    d.shopData = game::ShopData{};
    return d;
}

std::filesystem::path BenchFolder() {
    auto p = std::filesystem::temp_directory_path() /
             ("lanternhall-savebench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p;
}

void BM_EncodeSave(benchmark::State& state) {
    game::SaveData d = LateGame();
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::SaveFile::Encode(d));
    }
    state.counters["bytes"] = static_cast<double>(game::SaveFile::Encode(d).size());
}
BENCHMARK(BM_EncodeSave);

void BM_DecodeSave(benchmark::State& state) {
    engine::Bytes bytes = game::SaveFile::Encode(LateGame());
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::SaveFile::Decode(bytes));
    }
}
BENCHMARK(BM_DecodeSave);

// The whole save path: record, temporary file, rename.
void BM_SaveDataToDisk(benchmark::State& state) {
    game::SaveData d = LateGame();
    auto folder = BenchFolder();
    for (auto _ : state) {
        game::SaveFile::Write(folder / "Lanternhall4_Save.dat", folder / "TempSave.dat",
                              game::SaveFile::Encode(d));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveDataToDisk)->Unit(benchmark::kMillisecond);

// The same bytes written durably with nothing else: the floor of the above.
void BM_BareDurableWrite(benchmark::State& state) {
    engine::Bytes bytes = game::SaveFile::Encode(LateGame());
    auto folder = BenchFolder();
    for (auto _ : state) {
        engine::AtomicFile::Write(folder / "bare.dat", engine::ByteView(bytes));
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_BareDurableWrite)->Unit(benchmark::kMillisecond);

}  // namespace
