// The cost of a save late in the game: PlayerManager.SaveData of a record with
// every part filled, beside a bare durable write of the same bytes (temporary
// file, write, fsync, rename, folder fsync). The save may cost at most 1.2
// times the bare write: everything it does besides the write is overhead.

#include "bench/BenchRatio.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtil.h"
#include "engine/io/IoSystem.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/save/PlayerManager.h"
#include "game/save/SaveFile.h"
#include "game/save/SaveJson.h"
#include "game/services/SimpleGameServerManager.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Builds the numbered ids of the record: N("sector_", 3) is "sector_3". Parts that use the same
// prefix and number refer to the same thing.
std::string N(const char* prefix, int i) {
    return prefix + std::to_string(i);
}

// A late-game record: every part of the save filled, long lists where a long
// play makes them long (about 100 KB on disk: 40 sectors of 8 locations played,
// 320 special objects, 400 dialogs and cutscenes). `scale` multiplies the long
// lists, for the records of a game of many maps: 18 is about 1.5 MB, 72 about 6 MB.
game::SaveData LateGame(int scale = 1) {
    using namespace game;
    SaveData d;
    PlayerInfo info;
    info.playerId = "3f9a2c7e1b5d4a8c9e0f1a2b3c4d5e6f";
    info.playerLevel = 41;
    info.energySaveTime = "26.12.2026 15:14:10";
    info.rewardVideoTime = RewardVideoTime{"26.12.2026 14:00:00", "26.12.2026 14:40:00", {}};
    info.rewardSpecialBookShopSlotVideoTime = RewardSpecialBookShopSlotVideoTime{"a", "b", {}};
    info.mainCurrencyRewardAdShopSlotData = RewardAdShopSlotData{"c", "d", {}};
    info.specialCurrencyRewardAdShopSlotData = RewardAdShopSlotData{"e", "f", {}};
    info.wheelOfFortuneAdShopSlotData = RewardAdShopSlotData{"g", "h", {}};
    info.patch = 4;
    info.facebookId = "fb-1234567890";
    info.isTutorialCompleted = true;
    info.nextStarsRating = 320;
    info.newsletterInfo = NewsletterInfo{"player@example.com", true, {}};
    info.lastStartGameTimestamp = 1798297450;
    d.playerInfo = info;

    MapData map;
    map.mapId = "orvo";
    // Location ids continue across sectors: sector_2 holds location_16 to location_23. At scale 18
    // this makes 720 sectors and 5760 locations.
    for (int s = 0; s < 40 * scale; ++s) {
        SectorData sector;
        sector.sectorId = N("sector_", s);
        sector.upgradeLevel = 5;
        sector.startUpgradeTime = "26.12.2026 10:00:00";
        sector.endUpgradeTime = "26.12.2026 18:00:00";
        sector.speedUpUpgradeCounter = 2;
        sector.buildingUpgrade = BuildingUpgrade{
            3, "25.12.2026 10:00:00", "25.12.2026 11:00:00", BuildingUpgradeState::WAIT, {}};
        sector.lastPlayedLocationId = N("location_", s * 8);
        for (int l = 0; l < 8; ++l) {
            sector.locationData.push_back({N("location_", s * 8 + l), 4200, 98000, false, {}});
        }
        map.sectorData.push_back(std::move(sector));
    }
    d.mapData = MapDataList{{map}, {}};
    for (int t = 0; t < 3; ++t) {
        d.hintsData.push_back({t, 0, 12, {}});
    }
    // Dividing by 8 puts each location back in the sector that holds it above: location_17 belongs
    // to sector_2. The count, 320 * scale, equals 40 * scale sectors of 8, so every location gets
    // one entry.
    for (int i = 0; i < 320 * scale; ++i) {
        d.inventoryData.push_back(
            {"orvo", N("sector_", i / 8), N("location_", i), {"key", "crest", "lantern"}, {}});
    }
    // Lists without scale in their bound keep this length in all three sizes, so the encoded
    // record grows a little less than the scale does.
    for (int r = 0; r < 19; ++r) {
        d.resourceData.push_back({r, 100000 + r, {}});
    }
    QuestData quests;
    NewQuestData newQuests;
    // The same ids go into the old and the new quest lists, so both parts carry the full load.
    for (int q = 0; q < 150 * scale; ++q) {
        quests.questsFinished.push_back(N("quest_", q));
        newQuests.Completed.push_back({"orvo", N("quest_", q), {}});
    }
    for (int q = 0; q < 10; ++q) {
        // The extra letter keeps active ids apart from finished ones: quest_a3 is active, quest_3
        // is finished.
        quests.questsActiveData.push_back({"orvo", N("quest_a", q), {1, 2, 3}, {4, 5, 6}, {}});
        newQuests.Active.push_back({"orvo", N("quest_a", q), q * 3, {}});
    }
    d.questData = quests;
    d.newQuestData = newQuests;
    CollectionData collections;
    for (int c = 0; c < 30; ++c) {
        CollectionElement e{"orvo", N("collection_", c), 2, {}, {}};
        for (int i = 0; i < 6; ++i) {
            e.collectionItem.push_back({N("item_", i), i, {}});
        }
        collections.collections.push_back(std::move(e));
    }
    collections.promotion = PromotionForCollectionSaveData{"collection_3", 1, 1798300000, {}};
    d.collectionData = collections;
    // Both parts are given empty values before the loop, which fills them through the arrow and
    // needs something there to write to.
    d.dialogData = DialogData{};
    d.watchedCutscenes = WatchedCutscenes{};
    for (int i = 0; i < 400 * scale; ++i) {
        d.dialogData->dialogs.push_back(N("dialog_", i));
        d.watchedCutscenes->ids.push_back(N("cutscene_", i));
    }
    LootBoxElementData loot;
    loot.LootBoxItems = {{LootBoxType::SPECIAL_BOX, 3, {}}, {LootBoxType::NONE, 1, {}}};
    for (int i = 0; i < 320 * scale; ++i) {
        loot.HoMastery.push_back({N("location_", i), i % 5, {}});
    }
    d.LootBoxElementData = loot;
    d.shopData = ShopData{true,
                          std::vector<PromotionData>{},
                          InfinityEnergyData{1798290000, 1798293600, {}},
                          SpecialPromotionSaveData{"spring", 1798200000, 1798400000, 3, {}},
                          {}};
    FlyingObjectContainerData flying;
    for (int i = 0; i < 12; ++i) {
        flying.objects.push_back({N("balloon_", i),
                                  "25.12.2026 10:00:00",
                                  "25.12.2026 12:00:00",
                                  i % 3,
                                  "26.12.2026 16:00:00",
                                  false,
                                  {}});
    }
    // Matches the last id of the loop above, which ends at i = 11.
    flying.lastBuiltObjectId = "balloon_11";
    d.flyingObjectData = flying;
    GameEventsData events;
    EffectsData effects;
    SpecialOffersData offers;
    MapDecorationSaveData decorations;
    VideoSaveData videos;
    for (int i = 0; i < 40; ++i) {
        events.initedGameEventsIds.push_back(N("event_", i));
        effects.completeEffects.push_back(N("effect_", i));
        offers.completeSpecialOffers.push_back(N("offer_", i));
        decorations.purchasedMonuments.push_back(N("statue_", i));
        videos.Data.push_back(N("video_", i));
    }
    effects.activeEffects.push_back({"double_coins", 1798290000, 1798293600, 0, {}});
    offers.activeSpecialOffers.push_back({"starter", 1, {}});
    d.gameEventsData = events;
    d.effectsData = effects;
    d.specialOffersData = offers;
    d.mapDecorationData = decorations;
    AchievementsData achievements;
    for (int i = 0; i < 60; ++i) {
        achievements.achievements.push_back({N("achievement_", i), i * 10, i % 2 == 0, {}});
    }
    d.achievementsData = achievements;
    DailyData daily{17, false, 1798290000, "std", {}, {}};
    for (int day = 0; day < 28; ++day) {
        // The remainder cycles through the six item ids given to the collections: day 5 gives
        // item_5, day 6 gives item_0, and day 27 gives item_3.
        daily.CollectionRewards.push_back({day, "collection_1", N("item_", day % 6), {}});
    }
    d.dailyData = daily;
    d.videoSaveData = videos;
    LibrarySaveData library;
    for (int p = 0; p < 6; ++p) {
        LibraryPersonSaveData person{N("person_", p), {}, {}};
        for (int c = 0; c < 8; ++c) {
            person.Data.push_back({N("chapter_", c), N("part_", c), true, c % 2 == 0, {}});
        }
        library.Data.push_back(std::move(person));
    }
    d.librarySaveData = library;
    d.safeSaveData = SafeSaveData{"safe_3",
                                  1798300000,
                                  1798200000,
                                  {{Config::Resources::MAIN_CURRENCY, 4000, {}},
                                   {Config::Resources::SPECIAL_CURRENCY, 30, {}}},
                                  {}};
    d.returnToGameGiftSaveData = ReturnToGameGiftSaveData{"gift_2", {}};
    ChallengeSaveData challenges;
    for (int c = 0; c < 8; ++c) {
        ChallengeData ch{N("challenge_", c), N("event_", c), 1798300000, {}, c % 4, {}};
        for (int l = 0; l < 10; ++l) {
            // All the challenges use location_0 to location_9, ids that the map also holds, with
            // scores from 0 to 9000.
            ch.Locations.push_back({N("location_", l), 1000 * l, {}});
        }
        challenges.Data.push_back(std::move(ch));
    }
    d.challengeSaveData = challenges;
    return d;
}

// The process id keeps two runs at the same time apart, and the removal clears what an earlier run
// with the same id left behind. Within one process the same name gives the same folder, so a
// second call empties it under whoever still uses it. Two SaveWorld objects must therefore not be
// alive together.
std::filesystem::path BenchFolder(const char* what) {
    auto p = std::filesystem::temp_directory_path() /
             ("lanternhall-savebench-" + std::string(what) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p;
}

// The game's player state on a folder holding the late-game save, as the start-up
// leaves it: the save loaded, the game-server client in its slot (off).
class SaveWorld {
public:
    explicit SaveWorld(int scale = 1) : folder_(BenchFolder("save")) {
        engine::Log::SetLevel(engine::LogLevel::Warn);
        // The save has to be on disk before Init below is given the folder; otherwise the player
        // state would start without the late-game record.
        game::SaveFile::Write(folder_ / std::string(game::PlayerManager::SaveFileName),
                              folder_ / std::string(game::PlayerManager::TempSaveFileName),
                              game::SaveFile::Encode(LateGame(scale)));
        // The engine comes before the I/O system, which takes a reference to it, and both exist
        // before the game object and its components.
        engine_ = std::make_unique<engine::Engine>();
        io_ = std::make_unique<engine::IoSystem>(*engine_, folder_,
                                                 engine::IoSystem::DefaultAssetDir());
        auto* go = engine::GameObject::Create("GameManager");
        go->AddComponent<game::EventManager>();
        go->AddComponent<game::SimpleGameServerManager>();
        player_ = go->AddComponent<game::PlayerManager>();
        player_->Init(folder_);
    }
    ~SaveWorld() {
        // Teardown runs against the order of setup: the scenes go while the I/O system and engine
        // still exist, then the I/O system, then the engine it refers to. The game's run state is
        // reset for the next world in this process, and the folder goes last, when nothing here
        // uses it any more.
        engine_->scenes().UnloadAll();
        io_.reset();
        engine_.reset();
        game::GameManager::ResetRunState();
        std::filesystem::remove_all(folder_);
    }
    game::PlayerManager& player() { return *player_; }
    const std::filesystem::path& folder() const { return folder_; }
    // Reads the whole file from disk, header included, so the size and the bare writes count
    // exactly what a save leaves there.
    engine::Bytes SavedBytes() const {
        return engine::FileUtil::ReadBytes(folder_ / std::string(game::PlayerManager::SaveFileName))
            .bytes;
    }

private:
    std::filesystem::path folder_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::IoSystem> io_;
    // Borrowed from the game object it was added to; this class does not delete it, and it is of
    // no use once the scenes are unloaded.
    game::PlayerManager* player_ = nullptr;
};

// The three sizes of record: the late game, about 1.5 MB and about 6 MB.
void Sizes(benchmark::internal::Benchmark* b) {
    // The argument reaches a benchmark as state.range(0) and is appended to its name, as in
    // BM_EncodeSave/72. The ratios in main look results up by those names, so a size changed here
    // must be changed there as well.
    b->Arg(1)->Arg(18)->Arg(72);
}

void BM_EncodeSave(benchmark::State& state) {
    game::SaveData d = LateGame(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::SaveFile::Encode(d));
    }
    // Encoded once more after the loop just for its size, which adds nothing to the timings.
    state.counters["bytes"] = static_cast<double>(game::SaveFile::Encode(d).size());
}
BENCHMARK(BM_EncodeSave)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

// Reading the save at the start: the CBOR straight into the records.
void BM_DecodeSave(benchmark::State& state) {
    // Encoding happens before the loop, so the timings hold decoding alone.
    engine::Bytes bytes = game::SaveFile::Encode(LateGame(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::SaveFile::Decode(bytes));
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodeSave)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

// Reading as the save was read before: the CBOR into a JSON tree, the fields from it.
void BM_DecodeSaveThroughTree(benchmark::State& state) {
    engine::Bytes bytes = game::SaveFile::Encode(LateGame(static_cast<int>(state.range(0))));
    // Decode takes the file with its header, but FromCbor is handed only what follows it. Making
    // this copy before the loop keeps the stripping out of the comparison with BM_DecodeSave.
    const engine::Bytes payload(bytes.begin() + game::SaveFile::HEADER_SIZE, bytes.end());
    for (auto _ : state) {
        // Declared inside the loop so that each pass fills an empty record; its destruction is
        // timed too, as is that of the temporary in BM_DecodeSave.
        game::SaveData d;
        game::SaveJson::FromJson(game::SaveJson::FromCbor(payload), d);
        benchmark::DoNotOptimize(d);
    }
}
BENCHMARK(BM_DecodeSaveThroughTree)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

// What a save writes, straight from the player state.
void BM_EncodeLiveSave(benchmark::State& state) {
    SaveWorld world(static_cast<int>(state.range(0)));
    // One save goes ahead of the loop, so work that only a first save might do is not timed.
    world.player().SaveData();
    for (auto _ : state) {
        benchmark::DoNotOptimize(world.player().EncodeSave());
    }
}
BENCHMARK(BM_EncodeLiveSave)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

// The whole save as the game runs it.
void BM_SaveData(benchmark::State& state) {
    // Runs at the default scale of 1, as does the bare write below, which makes the two results
    // comparable.
    SaveWorld world;
    world.player().SaveData();
    for (auto _ : state) {
        world.player().SaveData();
    }
    state.counters["bytes"] = static_cast<double>(world.SavedBytes().size());
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMillisecond);

// The same bytes written durably with nothing else: the floor of the above.
void BM_BareDurableWrite(benchmark::State& state) {
    SaveWorld world;
    // This save replaces the file the constructor wrote, so the bytes read next are what the
    // player state itself produces.
    world.player().SaveData();
    engine::Bytes bytes = world.SavedBytes();
    for (auto _ : state) {
        // The separate file name leaves the save untouched, while the shared folder keeps both
        // writes on one file system.
        engine::AtomicFile::Write(world.folder() / "bare.dat", engine::ByteView(bytes));
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_BareDurableWrite)->Unit(benchmark::kMillisecond);

// Both in turn on the same disk, so the disk's moods fall on both alike; the
// ratio is of their summed times.
void BM_SaveBesideDurableWrite(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    SaveWorld world(static_cast<int>(state.range(0)));
    world.player().SaveData();
    // Taken once, before the loop: the bare side writes these same bytes in every pass.
    engine::Bytes bytes = world.SavedBytes();
    Clock::duration save{};
    Clock::duration bare{};
    // Times a single call on the steady clock, which does not jump when the system time is set.
    auto timed = [](const auto& fn) {
        auto t0 = Clock::now();
        fn();
        return Clock::now() - t0;
    };
    auto saveOnce = [&] { world.player().SaveData(); };
    auto bareOnce = [&] {
        engine::AtomicFile::Write(world.folder() / "bare.dat", engine::ByteView(bytes));
    };
    bool saveFirst = true;
    for (auto _ : state) {
        // Which of two writes in a row comes first shows on this disk; each takes
        // the first place every other time.
        Clock::duration s{};
        // Over four passes the order is save-bare, bare-save, save-bare, bare-save, so neither
        // side keeps the advantage or cost of going first.
        if (saveFirst) {
            s = timed(saveOnce);
            bare += timed(bareOnce);
        } else {
            bare += timed(bareOnce);
            s = timed(saveOnce);
        }
        saveFirst = !saveFirst;
        save += s;
        // Only the save's share is reported as the iteration's time. The minimum time set below is
        // counted in saves alone, and the real run lasts longer by the bare writes.
        state.SetIterationTime(std::chrono::duration<double>(s).count());
    }
    double n = static_cast<double>(state.iterations());
    state.counters["save_us"] = std::chrono::duration<double, std::micro>(save).count() / n;
    state.counters["bare_us"] = std::chrono::duration<double, std::micro>(bare).count() / n;
    // Dividing the sums lets long writes weigh more than short ones. Saves of 3 and 5 ms beside
    // bare writes of 2 and 6 ms give 8 / 8 = 1.0, where the mean of the two separate ratios would
    // be about 1.17.
    state.counters["ratio"] =
        std::chrono::duration<double>(save).count() / std::chrono::duration<double>(bare).count();
}
// Manual time is what makes the library use the value from SetIterationTime. Each of the three
// repetitions builds a new SaveWorld, and the report shows their aggregates in place of the single
// runs.
BENCHMARK(BM_SaveBesideDurableWrite)
    ->Apply(Sizes)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    // The first three entries read the "ratio" counter that one benchmark computed from
    // interleaved writes, because disk times taken minutes apart would not compare well. The two
    // decode entries name a pair of separate benchmarks instead: they touch no disk inside their
    // loops. Renaming a benchmark, its counter or a size breaks the match with these strings.
    return bench::RunWithRatios(
        argc, argv,
        {bench::Ratio::FromCounter("save_vs_durable_write", "BM_SaveBesideDurableWrite/1", "ratio",
                                   1.2),
         bench::Ratio::FromCounter("save_vs_durable_write_1.5MB", "BM_SaveBesideDurableWrite/18",
                                   "ratio", 1.2),
         bench::Ratio::FromCounter("save_vs_durable_write_6MB", "BM_SaveBesideDurableWrite/72",
                                   "ratio", 1.2),
         // Reading a save against writing it (encode only, no disk).
         bench::Ratio{"decode_vs_encode_6MB", "BM_DecodeSave/72", "BM_EncodeSave/72", 0.0, 4.0, {}},
         bench::Ratio{"decode_straight_vs_tree_6MB",
                      "BM_DecodeSave/72",
                      "BM_DecodeSaveThroughTree/72",
                      0.0,
                      0.5,
                      {}}});
}
