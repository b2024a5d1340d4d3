#pragma once

#include "game/content/records/SafeRecords.h"
#include "game/core/Common.h"
#include "game/core/TimeManager.h"
#include "game/safe/SafeController.h"
#include "tests/game/save/SaveTestWorld.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game::safetest {

using R = Config::Resources;

inline Safe MakeSafe(const std::string& id, int32_t duration,
                     std::vector<std::pair<R, int32_t>> caps) {
    Safe s;
    s.safeId = id;
    s.durationOfShowingSafe = duration;
    s.googlePlayPackageId = s.appStorePackageId = s.amazonStorePackageId = s.steamStorePackageId =
        id + "_pack";
    for (auto [r, cap] : caps) {
        s.safeResources.push_back({cap, r});
    }
    return s;
}

// Safes A (WOOD 50, HAMMER 20), B (WOOD 10) and C (BRICK 5), an hour on show each.
inline std::vector<Safe> ThreeSafes() {
    return {MakeSafe("A", 3600, {{R::WOOD, 50}, {R::HAMMER, 20}}),
            MakeSafe("B", 3600, {{R::WOOD, 10}}), MakeSafe("C", 3600, {{R::BRICK, 5}})};
}

// The player state, content, events and timers on one data folder, with a
// map of the given safes; each run ends with the map's start, which sets the
// safe up. Restart is a new run of the app on the same folder.
class SafeWorld {
public:
    explicit SafeWorld(std::vector<Safe> safes, std::optional<SafeSaveData> saved = std::nullopt)
        : safes_(std::move(safes)), run_(false) {
        if (saved) {
            // A game saved with this safe record.
            run_.Init();
            run_.player->SaveData();
            SaveData data = savetest::ReadSave(run_.savePath());
            data.safeSaveData = saved;
            data.playerInfo->isTutorialCompleted = true;  // else a restart starts over
            savetest::WriteSave(run_.savePath(), data);
            run_.Restart(false);
        }
        Start();
    }

    void Restart() {
        run_.Restart(false);
        Start();
    }
    // Another map start in the same run.
    void MapStart() { Controller().Init(); }

    SafeController& Controller() { return *run_.player->SafeController(); }
    PlayerManager& Player() { return *run_.player; }
    TimeManager& Timers() { return *timers_; }
    testsupport::TestGame& Game() { return *run_.game; }
    int64_t Now() const { return Common::UTCNowTimestamp(); }
    void Jump(double seconds) { run_.game->JumpWallClock(seconds); }
    // A gain or a spend as the game announces it; the player state does not save.
    void Gain(R resource, int32_t value) {
        run_.player->AddResource(resource, value, std::string(), true, false);
    }
    SafeSaveData Saved() {
        SaveData data = savetest::ReadSave(run_.savePath());
        EXPECT_TRUE(data.safeSaveData.has_value());
        return data.safeSaveData.value_or(SafeSaveData{});
    }
    bool SaveExists() const { return std::filesystem::exists(run_.savePath()); }
    void RemoveSave() { std::filesystem::remove(run_.savePath()); }

private:
    void Start() {
        timers_ = run_.go->AddComponent<TimeManager>();
        run_.Init();
        // A player past the tutorial: a restart keeps the game.
        run_.player->SetIsTutorialCompleted(true);
        auto db = savetest::SampleMap();
        db->additionalFeature.safeContainer.safes = safes_;
        run_.ContentArrives(db);
        GameManager::MapId = "orvo";
        MapStart();
    }

    std::vector<Safe> safes_;
    savetest::GameRun run_;
    TimeManager* timers_ = nullptr;
};

}  // namespace game::safetest
