/*
 * Gives save tests a small content map, a run of the game's services on one data folder, and
 * helpers that put saves on disk and read them back. GameRun builds the services on one
 * GameObject; a test can then hand it a map through ContentArrives and look at the player or at
 * the file under savePath. Restart replaces the services but keeps the TestGame and the platform
 * services, so progress has to come back from what was stored.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/io/FileUtil.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"
#include "engine/platform/LocalAnalytics.h"
#include "engine/platform/PlatformServices.h"
#include "game/content/ContentManager.h"
#include "game/content/MapDatabase.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/save/PatchManager.h"
#include "game/save/PlayerContent.h"
#include "game/save/PlayerManager.h"
#include "game/save/SaveFile.h"
#include "game/services/AnalyticsManager.h"
#include "game/tutorial/NewTutorialManager.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace game::savetest {

// The prestige goes in twice, as the location's level and as its unlock requirement, so the two
// agree: the greenhouse below has level 10 and wants PRESTIGE 10.
inline Location HoLocation(const std::string& id, int32_t prestige, std::vector<int32_t> stars,
                           std::vector<std::string> specialObjects = {}) {
    Location l;
    l.id = id;
    l.isHO = true;
    l.prestigeLevel = prestige;
    l.hoLocation.stars = std::move(stars);
    l.hoLocation.specialObjects = std::move(specialObjects);
    l.hoLocation.unlockRequirements = {{Config::Resources::PRESTIGE, prestige, "", ""}};
    return l;
}

// The requirement goes into the cutscene part; hoLocation keeps its defaults.
inline Location CutsceneLocationOf(const std::string& id, int32_t prestige) {
    Location l;
    l.id = id;
    l.isHO = false;
    l.isCutscene = true;
    l.prestigeLevel = prestige;
    l.cutsceneLocation.unlockRequirements = {{Config::Resources::PRESTIGE, prestige, "", ""}};
    return l;
}

// A small map with the ids the save and its migrations name.
inline std::shared_ptr<MapDatabase> SampleMap() {
    auto db = std::make_shared<MapDatabase>();
    db->id = "orvo";
    Sector s46;
    s46.id = "sector_46";
    s46.locations = {HoLocation("lucys_trunk", 0, {100, 200, 300}, {"key", "", "coin"})};
    SectorUpgrade u0;
    u0.level = 0;
    u0.time = 60;
    SectorUpgrade u1;
    u1.level = 1;
    u1.time = 600;
    s46.upgrades = {u0, u1};
    Sector s16;
    s16.id = "sector_16";
    s16.requirements = {{Config::Resources::STARS, 3, ""},
                        {Config::Resources::SECTOR_CURRENCY, 7, ""}};
    s16.locations = {HoLocation("greenhouse", 10, {50, 150})};
    Sector s31;
    s31.id = "sector_31";
    s31.locations = {HoLocation("summer_fair", 25, {100, 200, 300}),
                     CutsceneLocationOf("story_1", 50)};
    // The braces copy the sectors, so later changes to s46, s16 or s31 would not reach the map.
    db->sectors = {s46, s16, s31};
    auto& p = db->additionalFeature.gameParameters;
    p.reducedEnergyTime = 2400;
    p.mainCurrencyAdShopSlotVideoTimeInSeconds = 900;
    p.specialCurrencyAdShopSlotVideoTimeInSeconds = 1800;
    p.specialBookAdShopSlotVideoTimeInSeconds = 300;
    p.wheelOfFortuneAdShopSlotVideoInSeconds = 120;
    p.ratingStarsRequirement = 20;
    p.ratingStarsInterval = 15;
    return db;
}

// The game on one data folder; Restart drops the services and makes them
// again, as a new run of the app would.
class GameRun {
public:
    // The order matters: statics left by an earlier run are cleared first, the platform services
    // need the game's engine and prefs, and the components come last. Pass false to put a save at
    // savePath before calling Init.
    explicit GameRun(bool init = true) {
        ResetStatics();
        game = std::make_unique<testsupport::TestGame>();
        engine::PlatformServices::Options options;
        options.dataDir = game->dataDir();
        platform = std::make_unique<engine::PlatformServices>(game->engine(), game->io().prefs(),
                                                              options);
        // The engine's analytics answers a frame later, as it does before the
        // booted game's services start.
        platform->engineAnalytics().Initialize({});
        game->Step(1.0);  // a whole second: the tests' clock stays on whole seconds
        Create(init);
    }
    // Takes things down in the reverse order. The step after Destroy runs while the platform
    // services still exist, and those go before the game whose engine and prefs they were given.
    ~GameRun() {
        engine::Destroy(go);
        game->Step();
        platform.reset();
        game.reset();
        ResetStatics();
    }

    // Makes a new GameObject with new components, so a pointer a test copied from player or
    // content before this call must not be used after it.
    void Restart(bool init = true) {
        engine::Destroy(go);
        game->Step();
        ResetStatics();
        Create(init);
    }
    void Init() {
        tutorial->Init();
        player->Init();
    }
    // The content manager stores the database and then runs the migrations.
    void ContentArrives(std::shared_ptr<MapDatabase> db = SampleMap()) {
        // Without an argument each call builds a fresh SampleMap, so changes made to one map do
        // not carry over to the next.
        content->OnContentDownloaded("orvo", db);
    }
    engine::Prefs& prefs() { return engine::IoSystem::Get().prefs(); }
    std::filesystem::path dataDir() const { return game->dataDir(); }
    std::filesystem::path savePath() const {
        return game->dataDir() / std::string(PlayerManager::SaveFileName);
    }
    // Times the engine's analytics logged that event (the log of the stand-ins).
    int Reported(const std::string& event) const {
        std::ifstream in(game->dataDir() / "analytics.jsonl");
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            // With exceptions turned off a broken line parses to a discarded value. That is not an
            // object, and is_object has to be asked first because value() throws on anything else.
            auto j = nlohmann::json::parse(line, nullptr, false);
            n += j.is_object() && j.value("service", "") == "engine_analytics" &&
                         j.value("event", "") == event
                     ? 1
                     : 0;
        }
        return n;
    }

    std::unique_ptr<testsupport::TestGame> game;
    std::unique_ptr<engine::PlatformServices> platform;
    // These pointers are borrowed from the current run: Create sets them, and they are good until
    // Restart or the destructor destroys go.
    engine::GameObject* go = nullptr;
    NewTutorialManager* tutorial = nullptr;
    PlayerManager* player = nullptr;
    PatchManager* patches = nullptr;
    ContentManager* content = nullptr;

private:
    static void ResetStatics() {
        GameManager::ResetRunState();
    }
    void Create(bool init) {
        go = engine::GameObject::Create("GameManager");
        go->AddComponent<EventManager>();
        tutorial = go->AddComponent<NewTutorialManager>();
        player = go->AddComponent<PlayerManager>();
        patches = go->AddComponent<PatchManager>();
        content = go->AddComponent<ContentManager>();
        go->AddComponent<AnalyticsManager>();
        // Runs only once all the components are on the object, so an Init can find the other
        // services.
        if (init) {
            Init();
        }
    }
};

// A failed read is recorded but does not stop the test, which goes on with whatever data the
// result holds.
inline SaveData ReadSave(const std::filesystem::path& path) {
    SaveFile::ReadResult r = SaveFile::Read(path);
    EXPECT_TRUE(r.Ok()) << r.message;
    return r.data;
}

inline void WriteSave(const std::filesystem::path& path, const SaveData& data) {
    std::filesystem::path temp = path.parent_path() / "TempSave.dat";
    // A failure here returns from this helper only; the calling test carries on.
    ASSERT_TRUE(SaveFile::Write(path, temp, SaveFile::Encode(data)));
}

// The save file of a record given as JSON, whatever parts it lacks: the way a
// damaged or incomplete record reaches the disk.
inline engine::Bytes SealedRecord(const nlohmann::ordered_json& record) {
    // Does not pass through SaveData, so a key missing from the JSON is missing from the file too.
    return SaveFile::Seal(nlohmann::ordered_json::to_cbor(record));
}

// A complete record of a played game, as JSON, for tests that take parts away.
inline nlohmann::ordered_json CompleteRecordJson() {
    SaveData d;
    PlayerInfo info;
    info.playerId = "damaged-save-test";
    info.patch = 4;
    info.isTutorialCompleted = true;
    d.playerInfo = info;
    // An empty map list, which is not the same as none: mapData is optional.
    d.mapData = MapDataList{};
    ResourceData coins;
    coins.type = static_cast<int32_t>(Config::Resources::MAIN_CURRENCY);
    coins.value = 7000;
    d.resourceData.push_back(coins);
    // Going through ToJsonText gives the keys the names the save code itself writes.
    return nlohmann::ordered_json::parse(SaveFile::ToJsonText(d));
}

inline SaveData FromJsonFile(const std::string& name) {
    std::filesystem::path p = std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "save" / name;
    engine::ReadResult r = engine::FileUtil::ReadBytes(p);
    EXPECT_TRUE(r.ok) << p;
    SaveData data;
    std::string error;
    EXPECT_TRUE(SaveFile::FromJsonText(r.Text(), data, error)) << error;
    return data;
}

}  // namespace game::savetest
