/*
 * Runs the game's save and settings handling against real files in a data folder and checks both
 * what the running player reports and what is on disk afterwards. A GameRun built with false waits
 * for Init, which lets a test put a prepared save or preference in place first; Restart loads
 * again from what was written. Changes made through run.player are compared with the file read
 * back separately, so a value held only in memory does not pass. Failure tests switch on a fault
 * in AtomicFile, trigger one action, and switch it off again before going on.
 */
#include "tests/game/save/SaveTestWorld.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtil.h"
#include "engine/io/RecordFile.h"
#include "game/core/Common.h"
#include "game/core/Helper.h"
#include "game/save/PlayerGamePrefs.h"
#include "game/save/SaveStream.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace game {
namespace {

using savetest::GameRun;
using savetest::ReadSave;
using savetest::WriteSave;
using R = Config::Resources;

// Returns bare file names, so callers join them to the folder before reading. Only the folder
// itself is searched, not its subfolders, and the order is whatever the directory iterator gives;
// callers check the size before they use the first entry.
std::vector<std::string> CorruptCopies(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        std::string name = e.path().filename().string();
        if (name.find(".corrupt-") != std::string::npos) {
            out.push_back(name);
        }
    }
    return out;
}

TEST(SaveFlow, FirstStartWritesTheNewGame) {
    GameRun run;
    ASSERT_TRUE(run.player->IsSaveExist());
    SaveData saved = ReadSave(run.savePath());
    // This has to stop the test rather than just record a failure, because the lines below
    // dereference both optional parts.
    ASSERT_TRUE(saved.playerInfo && saved.mapData);
    EXPECT_EQ(saved.playerInfo->patch, 4);
    EXPECT_FALSE(saved.playerInfo->isTutorialCompleted);
    EXPECT_FALSE(saved.playerInfo->playerId.empty());
    EXPECT_FALSE(saved.playerInfo->wheelOfFortuneAdShopSlotData.has_value());
    ASSERT_EQ(saved.mapData->mapDataList.size(), 1u);
    const MapData& map = saved.mapData->mapDataList[0];
    EXPECT_EQ(map.mapId, "orvo");
    ASSERT_EQ(map.sectorData.size(), 1u);
    EXPECT_EQ(map.sectorData[0].sectorId, "sector_46");
    ASSERT_EQ(map.sectorData[0].locationData.size(), 1u);
    EXPECT_EQ(map.sectorData[0].locationData[0].locationId, "lucys_trunk");
    EXPECT_EQ(map.sectorData[0].locationData[0].score, -1);
    EXPECT_EQ(map.sectorData[0].locationData[0].totalScore, 0);

    std::vector<std::pair<int32_t, int32_t>> resources;
    for (const auto& r : saved.resourceData) {
        resources.emplace_back(r.type, r.value);
    }
    // Each pair is a resource type and its amount. Comparing whole vectors also fixes the order of
    // the records and rules out extra ones, so adding a starting resource or reordering them means
    // changing this list.
    std::vector<std::pair<int32_t, int32_t>> expected = {{5, 200}, {2, 2500}, {3, 60}, {7, 2},
                                                         {9, 4},   {11, 2},   {8, 4},  {1, 3}};
    EXPECT_EQ(resources, expected);

    // The tutorial's empty record is removed again by the new game.
    EXPECT_FALSE(run.prefs().HasKey("Tutorial"));
    EXPECT_FALSE(engine::FileUtil::Exists(run.dataDir() / "TempSave.dat"));

    // A second settings object loads from the folder, so these checks see the file written at the
    // first start and not the values held by the running player.
    PlayerGamePrefs settings(run.dataDir());
    settings.Load();
    EXPECT_FLOAT_EQ(settings.Data().MusicVolume, 0.5f);
    EXPECT_FLOAT_EQ(settings.Data().SfxVolume, 0.5f);
    EXPECT_TRUE(settings.Data().UseNewPlayerDailySet);
    ASSERT_TRUE(settings.Data().NotificationsData);
    EXPECT_EQ(settings.Data().NotificationsData->Types.size(), 5u);
    EXPECT_TRUE(settings.Data().NotificationsData->Ids.empty());
}

TEST(SaveFlow, UnfinishedTutorialOnTheNewestPatchStartsOverAndKeepsTheOldSaveAside) {
    GameRun run(false);
    WriteSave(run.savePath(), savetest::FromJsonFile("patch4_tutorial_open.json"));
    // The bytes are taken before Init because Init puts a new save at the same path. They are the
    // reference for the copy kept aside further down.
    const engine::Bytes old = engine::FileUtil::ReadBytes(run.savePath()).bytes;
    run.prefs().SetString("Tutorial", R"({"ids":["step1","step2"]})");
    run.Init();
    EXPECT_EQ(run.player->GetResource(R::MAIN_CURRENCY), 2500);
    EXPECT_FALSE(run.player->IsSectorUnlocked("orvo", "sector_31"));
    EXPECT_FALSE(run.tutorial->IsTutorialCompleted("step1"));
    EXPECT_FALSE(run.prefs().HasKey("Tutorial"));
    // The fixture's player id is "p4", so a different id in the file shows that a new player was
    // written and not the old one with its resources reset.
    EXPECT_NE(ReadSave(run.savePath()).playerInfo->playerId, "p4");
    // The discarded save is beside the new one, byte for byte.
    std::vector<std::filesystem::path> aside;
    for (const auto& e : std::filesystem::directory_iterator(run.dataDir())) {
        // Searching backwards from position 0 can match only at the start of the name, which makes
        // this a prefix test: the marker elsewhere in a name does not count.
        if (e.path().filename().string().rfind("Lanternhall4_Save.dat.restart-", 0) == 0) {
            aside.push_back(e.path());
        }
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(engine::FileUtil::ReadBytes(aside[0]).bytes, old);
    EXPECT_TRUE(CorruptCopies(run.dataDir()).empty()) << "not counted as damage";
}

TEST(SaveFlow, OldSaveAtLevelSixCountsAsCompletedAndIsWrittenBack) {
    GameRun run(false);
    WriteSave(run.savePath(), savetest::FromJsonFile("patch2_level6_tutorial_open.json"));
    run.Init();
    EXPECT_TRUE(run.player->IsTutorialCompleted());
    EXPECT_EQ(run.player->PlayerLevel(), 6);
    EXPECT_EQ(run.player->GetResource(R::MAIN_CURRENCY), 5000);
    // The test asks for no save between Init and this read, so the completed flag in the file
    // shows that loading itself wrote the corrected record back.
    EXPECT_TRUE(ReadSave(run.savePath()).playerInfo->isTutorialCompleted);
    EXPECT_FALSE(engine::FileUtil::Exists(run.dataDir() / "TempSave.dat"));
}

TEST(SaveFlow, PatchThreeSaveKeepsOrLosesByTheTutorialRecord) {
    struct Case {
        const char* tutorial;
        bool kept;
    };
    // Only a readable record without the late step loses the save. With step25 the 5000 currency
    // is kept, with step7 alone beside step1 the player starts again at 2500, and a record that
    // cannot be parsed or is not there keeps the 5000, so progress is not dropped on doubtful
    // evidence.
    for (Case c :
         {Case{R"({"ids":["step1","step25"]})", true}, Case{R"({"ids":["step1","step7"]})", false},
          Case{"{broken", true}, Case{nullptr, true}}) {
        SCOPED_TRACE(c.tutorial ? c.tutorial : "(no key)");
        GameRun run(false);
        SaveData data = savetest::FromJsonFile("patch2_level6_tutorial_open.json");
        data.playerInfo->patch = 3;
        // The fixture is at level 6, which already counts as completed for an old save. Lowering
        // it to 1 leaves the tutorial record to decide the outcome.
        data.playerInfo->playerLevel = 1;
        WriteSave(run.savePath(), data);
        if (c.tutorial != nullptr) {
            run.prefs().SetString("Tutorial", c.tutorial);
        }
        run.Init();
        EXPECT_EQ(run.player->GetResource(R::MAIN_CURRENCY), c.kept ? 5000 : 2500);
        EXPECT_EQ(run.player->IsTutorialCompleted(), c.kept);
    }
}

TEST(SaveFlow, OtherEditionMapAndUnreadableTimesLoadAsNow) {
    GameRun run(false);
    WriteSave(run.savePath(), savetest::FromJsonFile("mordor_future_fields.json"));
    // The clock moves an hour before loading, so a time taken before the jump would be 3600
    // seconds away from the value compared below and the test would fail.
    run.game->JumpWallClock(3600);
    run.Init();
    EXPECT_EQ(run.player->LastSceneId(), "orvo");
    EXPECT_TRUE(run.player->IsLocationUnlocked("orvo", "sector_46", "lucys_trunk"));
    // The inventory record stays saved under "mordor", as the next test checks, so finding the key
    // by "orvo" needs the lookup to treat the two map ids as the same map.
    EXPECT_TRUE(run.player->Inventory().IsItemInInventory("orvo", "sector_46", "lucys_trunk", "key",
                                                          false));
    const int64_t now = run.game->wallClock().NowUnixSeconds();
    EXPECT_EQ(run.player->LastStartGameTimestamp(), now);
    EXPECT_EQ(Common::DateTimeToUTCTimestamp(run.player->EnergySaveTime()), now);
}

TEST(SaveFlow, PartsAndFieldsThisVersionDoesNotOwnSurviveASave) {
    GameRun run(false);
    WriteSave(run.savePath(), savetest::FromJsonFile("mordor_future_fields.json"));
    run.Init();
    // Any change that triggers a save will do here: the file must be rewritten by the player, or
    // the checks below would only read the fixture back.
    run.player->AddResource(R::WOOD, 1);
    nlohmann::json j = nlohmann::json::parse(SaveFile::ToJsonText(ReadSave(run.savePath())));
    EXPECT_EQ(j["guildData"]["guildId"], "g-77");
    EXPECT_EQ(j["playerInfo"]["vipTier"], 3);
    EXPECT_EQ(j["shopData"]["seasonPass"]["level"], 12);
    EXPECT_EQ(j["shopData"]["pernamentEnergy"], true);
    EXPECT_EQ(j["dailyData"]["CurrentDay"], 5);
    // The inventory keeps the map id it was saved with.
    EXPECT_EQ(j["inventoryData"][0]["mapId"], "mordor");
    EXPECT_EQ(j["mapData"]["mapDataList"][0]["mapId"], "orvo");
    EXPECT_EQ(j["mapData"]["mapDataList"][0]["sectorData"][0]["locationData"][0]["replays"], 4);
}

TEST(SaveFlow, SavesReplaceTheFileAndLeaveNoTemporaryFile) {
    GameRun run;
    // A new game is saved with patch 4 and an open tutorial, and such a save is discarded at the
    // next start. Without this line Restart would begin a new game and the wood added below would
    // be lost.
    run.player->SetIsTutorialCompleted(true);
    run.player->AddResource(R::WOOD, 5);
    run.player->AddResource(R::WOOD, 5);
    EXPECT_FALSE(engine::FileUtil::Exists(run.dataDir() / "TempSave.dat"));
    for (const auto& e : std::filesystem::directory_iterator(run.dataDir())) {
        EXPECT_EQ(e.path().filename().string().find(engine::AtomicFile::kTempMarker),
                  std::string::npos)
            << e.path();
    }
    run.Restart();
    // A new game starts with 2 wood, so two additions of 5 give 2 + 5 + 5 = 12 after loading.
    EXPECT_EQ(run.player->GetResource(R::WOOD), 12);
}

// A save costs one durable write: the save through its temporary file, synced
// once and renamed once. The settings file is written again only when it changed
// or went missing.
TEST(SaveFlow, EverySaveIsOneDurableWriteAndTheSettingsOnlyWhenChanged) {
    GameRun run;
    run.player->SetIsTutorialCompleted(true);
    // Measures one save as the difference between the sync counters before and after it, as a pair
    // of file syncs and folder syncs. Taking differences keeps earlier writes, such as those at
    // the start of the game, out of the result.
    auto save = [&] {
        engine::AtomicFile::SyncCounts before = engine::AtomicFile::Syncs();
        run.player->SaveData();
        engine::AtomicFile::SyncCounts after = engine::AtomicFile::Syncs();
        return std::pair{after.files - before.files, after.folders - before.folders};
    };
    const std::filesystem::path settingsPath = run.dataDir() / "PlayerPrefs.dat";
    engine::ReadResult settingsBefore = engine::FileUtil::ReadBytes(settingsPath);
    EXPECT_EQ(save(), (std::pair<uint64_t, uint64_t>{1, 1}));
    EXPECT_EQ(engine::FileUtil::ReadBytes(settingsPath).bytes, settingsBefore.bytes);

    // Changing the volume makes the next save cost {2, 2}, one write for the save and one for the
    // settings. The save after that is back at {1, 1}, which shows that the change is remembered
    // as written.
    run.player->GetPlayerGamePrefs()->Data().SfxVolume = 0.75f;
    EXPECT_EQ(save(), (std::pair<uint64_t, uint64_t>{2, 2}));
    EXPECT_EQ(save(), (std::pair<uint64_t, uint64_t>{1, 1}));

    engine::FileUtil::Remove(settingsPath);
    // No setting changes here, yet the save costs {2, 2} again because the file is gone. Reading
    // it back must give 0.75, the current value, and not the default 0.5.
    EXPECT_EQ(save(), (std::pair<uint64_t, uint64_t>{2, 2}));
    PlayerGamePrefs settings(run.dataDir());
    settings.Load();
    EXPECT_FLOAT_EQ(settings.Data().SfxVolume, 0.75f);
    EXPECT_EQ(ReadSave(run.savePath()).playerInfo->isTutorialCompleted, true);
}

// The save is written from where its parts live, not from a record built of
// copies; both must give the same bytes, for a new game and for saves whose
// parts and unknown keys this version keeps as they were.
TEST(SaveFlow, TheSaveWrittenInPlaceIsTheRecordItWouldBuild) {
    // A field written out of its place falls back to the record; that must not happen.
    int slowSaves = 0;
    int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view text) {
        // Adds 1 for an error line that contains "slow way", so the final check depends on the
        // wording of that log message. Whoever rewords the message must change the text here too,
        // or the count stays 0 whatever happens.
        slowSaves += level == engine::LogLevel::Error && text.find("slow way") != text.npos;
    });
    for (const char* fixture :
         {"", "full_record.dat", "mordor_future_fields.dat", "old_save_sample_content.dat"}) {
        SCOPED_TRACE(fixture);
        GameRun run(false);
        // Without a fixture name no file is put down, so Init finds no save and the loop also
        // covers a new game.
        if (*fixture != '\0') {
            engine::ReadResult file = engine::FileUtil::ReadBytes(
                std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "save" / "binary" / fixture);
            ASSERT_TRUE(file.ok);
            ASSERT_TRUE(engine::AtomicFile::Write(run.savePath(), engine::ByteView(file.bytes)));
        }
        run.Init();
        run.player->SetIsTutorialCompleted(true);
        EXPECT_EQ(run.player->EncodeSave(), SaveFile::Encode(run.player->BuildSaveData()));
        run.player->AddResource(R::WOOD, 3);
        run.player->UnlockSector("orvo", "sector_31");
        run.player->AddWatchedCutscene("story_1");
        // Records of two maps, one of them new, keep their order map by map.
        run.player->Inventory().AddToInventory("orvo", "sector_46", "location_1", "key");
        run.player->Inventory().AddToInventory("arden", "sector_1", "location_9", "crest");
        run.player->Inventory().AddToInventory("orvo", "sector_46", "location_2", "lamp");
        EXPECT_EQ(run.player->EncodeSave(), SaveFile::Encode(run.player->BuildSaveData()));
        run.player->SaveData();
        // Ties the file on disk to the same encoding. Since the record is encoded again after the
        // save, this also needs the encoding to be repeatable: a value that differed from one call
        // to the next would break it.
        EXPECT_EQ(engine::FileUtil::ReadBytes(run.savePath()).bytes, run.player->EncodeSave());
    }
    engine::Log::RemoveSink(sink);
    EXPECT_EQ(slowSaves, 0);
}

TEST(SaveFlow, AddResourceEventsAndSaveFlag) {
    GameRun run;
    // The callbacks hold a reference to this vector. It is declared before the subscriptions, so
    // it is destroyed after them.
    std::vector<std::string> seen;
    engine::Subscription changed = GameManager::EventManager->OnResourceChanged.Subscribe(
        [&](R r, const std::string& sector, bool animate) {
            seen.push_back(std::to_string(static_cast<int>(r)) + " " + sector + " " +
                           (animate ? "anim" : "still"));
        });
    engine::Subscription valued =
        GameManager::EventManager->OnResourceWithValueChanged.Subscribe([&](R r, int32_t v) {
            seen.push_back("value " + std::to_string(static_cast<int>(r)) + " " +
                           std::to_string(v));
        });
    // With the outer two flags off no event arrives, but the change still counts: energy goes from
    // 200 to 200 - 195 = 5, which is low enough for the no_energy report and must be in the file
    // already.
    run.player->AddResource(R::ENERGY, -195, "sector_46", false, true, false);
    EXPECT_TRUE(seen.empty());
    // The reports go out also without events.
    EXPECT_EQ(run.Reported("no_energy"), 1);
    // Type 5 is energy. Starting from 0 means that a save without an energy record fails the check
    // for 5 instead of passing by accident.
    int32_t saved = 0;
    for (const auto& r : ReadSave(run.savePath()).resourceData) {
        saved = r.type == 5 ? r.value : saved;
    }
    EXPECT_EQ(saved, 5);

    run.player->AddResource(R::MAIN_CURRENCY, 10, "sector_46", true, false, true);
    EXPECT_EQ(seen, (std::vector<std::string>{"2 sector_46 anim", "value 2 10"}));
}

TEST(SaveFlow, FailedWriteKeepsTheOldSaveAndReportsOnce) {
    GameRun run;
    // Completing the tutorial keeps the Restart at the end from discarding this save and starting
    // over with 2 wood.
    run.player->SetIsTutorialCompleted(true);
    run.player->AddResource(R::WOOD, 1);
    engine::ReadResult before = engine::FileUtil::ReadBytes(run.savePath());
    int errors = 0;
    for (auto step : {engine::AtomicFile::Step::Create, engine::AtomicFile::Step::Write,
                      engine::AtomicFile::Step::Sync, engine::AtomicFile::Step::Rename}) {
        // One fault for each stage of a durable write, up to the rename that would put the new
        // file in place. The fault is not tied to this run, so it is cleared right after the one
        // save it is meant for.
        engine::AtomicFile::InjectFailure(step);
        run.player->AddResource(R::WOOD, 1);
        engine::AtomicFile::InjectFailure(engine::AtomicFile::Step::None);
        EXPECT_EQ(run.Reported("save_error"), ++errors);
        EXPECT_EQ(engine::FileUtil::ReadBytes(run.savePath()).bytes, before.bytes);
        EXPECT_FALSE(engine::FileUtil::Exists(run.dataDir() / "TempSave.dat"));
    }
    // The game goes on and the next save carries everything.
    run.player->AddResource(R::WOOD, 1);
    EXPECT_EQ(run.Reported("save_error"), errors);
    run.Restart();
    // Failed saves do not undo the change in memory. The sum is 2 wood at the start, 1 before the
    // loop, 4 from the failed saves and 1 from the save that worked, 8 in all.
    EXPECT_EQ(run.player->GetResource(R::WOOD), 2 + 1 + 4 + 1);
}

// A save of more than one chunk goes to the disk as it is encoded: a failure at
// any of its writes (a chunk, the header written last) keeps the old save byte
// for byte and is reported; the save that goes through is the record's file.
TEST(SaveFlow, ALargeSaveFailingAtAnyOfItsWritesKeepsTheOldOne) {
    GameRun run(false);
    nlohmann::ordered_json record = savetest::CompleteRecordJson();
    nlohmann::ordered_json future = nlohmann::ordered_json::array();
    // Each entry has 24 letters and underscores plus its number, so 80000 of them come to about
    // 2.3 million characters. The assertion on kChunk below checks that this is enough; raise the
    // count if the chunk size grows past it.
    for (int i = 0; i < 80000; ++i) {
        future.push_back("kept_by_a_later_version_" + std::to_string(i));
    }
    record["future"] = std::move(future);
    ASSERT_TRUE(engine::AtomicFile::Write(run.savePath(), savetest::SealedRecord(record)));
    run.Init();
    run.player->AddResource(R::WOOD, 1);
    engine::ReadResult before = engine::FileUtil::ReadBytes(run.savePath());
    ASSERT_GT(before.bytes.size(), SaveStream::kChunk);
    // Taken after loading, so that the loop can tell a failed save from a good one by whether this
    // count goes up.
    int errors = run.Reported("save_error");
    int failedWrites = 0;
    for (int passes = 0;; ++passes) {
        SCOPED_TRACE(passes);
        // Each round lets one more write through before the fault: round 0 fails the first write,
        // round 1 the second, and so on. Once the save has fewer writes than that, the fault is
        // not reached, nothing is reported and the loop ends.
        engine::AtomicFile::InjectFailure(engine::AtomicFile::Step::Write, 0, passes);
        run.player->AddResource(R::WOOD, 1);
        engine::AtomicFile::InjectFailure(engine::AtomicFile::Step::None);
        if (run.Reported("save_error") == errors) {
            break;
        }
        ++errors;
        ++failedWrites;
        EXPECT_EQ(engine::FileUtil::ReadBytes(run.savePath()).bytes, before.bytes);
        EXPECT_FALSE(engine::FileUtil::Exists(run.dataDir() / "TempSave.dat"));
        // The loop has no condition of its own, so this limit stops it if saves keep failing.
        ASSERT_LT(failedWrites, 20);
    }
    EXPECT_GE(failedWrites, 3) << "two chunks and the header";
    EXPECT_EQ(engine::FileUtil::ReadBytes(run.savePath()).bytes, run.player->EncodeSave());
    // The amount depends on how many rounds the loop took, so it is read from the running player
    // and not written as a number.
    const int32_t wood = run.player->GetResource(R::WOOD);
    run.Restart();
    EXPECT_EQ(run.player->GetResource(R::WOOD), wood);
}

TEST(SaveFlow, DamagedSaveIsKeptAsideBeforeANewGame) {
    GameRun run(false);
    const std::string junk = "LHSV but not really a save file";
    ASSERT_TRUE(engine::AtomicFile::Write(run.savePath(), junk));
    run.Init();
    std::vector<std::string> aside = CorruptCopies(run.dataDir());
    ASSERT_EQ(aside.size(), 1u);
    // The copy must hold the original text. Together with the readable save checked next, this
    // shows that the damaged file was moved away before the new game was written to its path.
    EXPECT_EQ(engine::FileUtil::ReadBytes(run.dataDir() / aside[0]).Text(), junk);
    EXPECT_TRUE(ReadSave(run.savePath()).playerInfo.has_value());
}

// A record whose checksum holds but which lacks a part every version writes
// would be reset part by part and then saved over; it is damage instead: kept
// aside byte for byte, named to the loader, and a new game starts.
TEST(SaveFlow, AnIncompleteRecordIsKeptAsideAndNamedLikeDamage) {
    using Json = nlohmann::ordered_json;
    struct Case {
        const char* what;
        void (*change)(Json&);
    };
    const Case cases[] = {
        {"no player record", [](Json& j) { j.erase("playerInfo"); }},
        {"a player record that is not one", [](Json& j) { j["playerInfo"] = 5; }},
        {"no player id", [](Json& j) { j["playerInfo"]["playerId"] = ""; }},
        {"no migration number", [](Json& j) { j["playerInfo"].erase("patch"); }},
        {"map progress not a list", [](Json& j) { j["mapData"]["mapDataList"] = Json::object(); }},
        {"no map progress", [](Json& j) { j.erase("mapData"); }},
        {"no resources", [](Json& j) { j.erase("resourceData"); }},
        {"resources not a list", [](Json& j) { j["resourceData"] = "7000"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameRun run(false);
        // Built anew for each case, so that one case's change does not carry over into the next.
        Json record = savetest::CompleteRecordJson();
        // The change has to come before sealing, so that the checksum fits the altered record. The
        // other way round the file would be rejected for its checksum and the test would say
        // nothing about incomplete records.
        c.change(record);
        const engine::Bytes file = savetest::SealedRecord(record);
        ASSERT_TRUE(engine::AtomicFile::Write(run.savePath(), engine::ByteView(file)));
        run.Init();
        std::vector<std::string> aside = CorruptCopies(run.dataDir());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(engine::FileUtil::ReadBytes(run.dataDir() / aside[0]).bytes, file);
        EXPECT_TRUE(run.player->IsSaveDamaged());
        EXPECT_EQ(run.player->DamagedSaveCopy(), aside[0]);
        EXPECT_EQ(run.player->GetResource(R::MAIN_CURRENCY), Config::START_MAIN_CURRENCY);
        EXPECT_TRUE(ReadSave(run.savePath()).playerInfo.has_value());
    }
    // The same record whole loads as it is.
    GameRun run(false);
    // The counterpart to the eight cases: without it, a loader that turned down all records would
    // pass them. The 7000 comes from the record, while a new game would show the starting amount.
    const engine::Bytes whole = savetest::SealedRecord(savetest::CompleteRecordJson());
    ASSERT_TRUE(engine::AtomicFile::Write(run.savePath(), engine::ByteView(whole)));
    run.Init();
    EXPECT_FALSE(run.player->IsSaveDamaged());
    EXPECT_TRUE(CorruptCopies(run.dataDir()).empty());
    EXPECT_EQ(run.player->GetResource(R::MAIN_CURRENCY), 7000);
}

TEST(SaveFlow, DamagedSaveThatCannotBeMovedAsideIsNeverDeletedNorSavedOver) {
    GameRun run(false);
    const std::string junk = "LHSV but not really a save file";
    ASSERT_TRUE(engine::AtomicFile::Write(run.savePath(), junk));
    engine::AtomicFile::InjectFailure(engine::AtomicFile::Step::Rename);
    run.Init();
    // The disk works again from here on. The file therefore stays as it was because the player
    // holds its saves back, and not because the writes below fail.
    engine::AtomicFile::InjectFailure(engine::AtomicFile::Step::None);
    EXPECT_TRUE(CorruptCopies(run.dataDir()).empty());
    EXPECT_TRUE(run.player->IsSaveDamaged());
    EXPECT_EQ(run.player->DamagedSaveCopy(), "") << "no copy to name";
    // The run plays a new game, but neither its start nor later saves touch the file.
    EXPECT_EQ(run.player->GetResource(R::ENERGY), Config::START_ENERGY);
    run.player->AddResource(R::WOOD, 1);
    run.game->Pause();
    EXPECT_EQ(engine::FileUtil::ReadBytes(run.savePath()).Text(), junk);

    // The next start, with the disk working again, keeps it aside as usual.
    run.Restart();
    std::vector<std::string> aside = CorruptCopies(run.dataDir());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(engine::FileUtil::ReadBytes(run.dataDir() / aside[0]).Text(), junk);
}

TEST(SaveFlow, DisabledSaveWritesNothingOnPause) {
    GameRun run;
    run.player->AddResource(R::WOOD, 1);
    // Read after the last change that is still saved. The 50 wood added later, the pause and the
    // resume must then leave these bytes alone, although a pause normally writes the save.
    engine::ReadResult before = engine::FileUtil::ReadBytes(run.savePath());
    EXPECT_FALSE(run.player->SaveDataFromServer("not json"));
    EXPECT_TRUE(run.player->DisableSave());
    run.player->AddResource(R::WOOD, 50);
    run.game->Pause();
    run.game->Resume();
    EXPECT_EQ(engine::FileUtil::ReadBytes(run.savePath()).bytes, before.bytes);
}

TEST(SaveFlow, RestoreFromServerReplacesTheSave) {
    GameRun run;
    SaveData restored = ReadSave(run.savePath());
    // The restored record needs a completed tutorial, or Restart would discard it and begin a new
    // game with 2500 instead of 777.
    restored.playerInfo->isTutorialCompleted = true;
    restored.resourceData = {{2, 777, {}}};
    EXPECT_TRUE(run.player->SaveDataFromServer(SaveFile::ToJsonText(restored)));
    // If this were still saved, it would overwrite the restored file with the running game's state
    // and the 777 would be lost.
    run.player->AddResource(R::MAIN_CURRENCY, 1);  // not saved any more
    run.Restart();
    EXPECT_EQ(run.player->GetResource(R::MAIN_CURRENCY), 777);
}

TEST(SaveFlow, PauseWritesTheSaveAndTheSettings) {
    GameRun run;
    run.player->SetIsTutorialCompleted(true);
    // The volume and the paint change after the tutorial flag is set, so a save made by that call
    // cannot contain them and the pause has to write both.
    run.player->GetPlayerGamePrefs()->Data().MusicVolume = 0.25f;
    run.player->SetResource(R::PAINT, 3, false, false);
    run.game->Pause();
    run.game->Resume();
    PlayerGamePrefs settings(run.dataDir());
    settings.Load();
    EXPECT_FLOAT_EQ(settings.Data().MusicVolume, 0.25f);
    run.Restart();
    EXPECT_EQ(run.player->GetResource(R::PAINT), 3);
}

TEST(SaveFlow, OldSettingsFileWithoutNotificationsGetsNewOnes) {
    GameRun run(false);
    // Both values differ from the defaults, true and 0.5, so finding them after Load shows that
    // the file was read and not replaced. The keys left out, SfxVolume and the notifications, must
    // be filled in with 0.5 and five types.
    nlohmann::json old = {{"UseNewPlayerDailySet", false}, {"MusicVolume", 0.75}};
    std::vector<std::uint8_t> cbor = nlohmann::json::to_cbor(old);
    ASSERT_TRUE(engine::RecordFile::Write(run.dataDir() / "PlayerPrefs.dat",
                                          engine::RecordFile::MakeMagic(PlayerGamePrefs::MAGIC), 1,
                                          cbor));
    PlayerGamePrefs settings(run.dataDir());
    settings.Load();
    EXPECT_FALSE(settings.Data().UseNewPlayerDailySet);
    EXPECT_FLOAT_EQ(settings.Data().MusicVolume, 0.75f);
    EXPECT_FLOAT_EQ(settings.Data().SfxVolume, 0.5f);
    ASSERT_TRUE(settings.Data().NotificationsData);
    EXPECT_EQ(settings.Data().NotificationsData->Types.size(), 5u);
}

}  // namespace
}  // namespace game
