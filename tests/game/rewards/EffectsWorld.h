#pragma once

#include "game/core/Common.h"
#include "game/core/TimeManager.h"
#include "game/rewards/events/EffectsManager.h"
#include "tests/game/save/SaveTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::effectstest {

using R = Config::Resources;
using Init = EffectArgs::Initializer;
using Fin = EffectArgs::Finalizer;

// The start of the tests' wall clock, plus the second the world steps first.
constexpr int64_t kStart = 1767225600 + 1;

inline EffectArgs Code(const std::string& id, R resource, int32_t amount, int32_t interval,
                       int32_t duration) {
    EffectArgs a;
    a.Id = id;
    a.BeginType = Init::CODE;
    a.FinishType = Fin::DURATION;
    a.FinishTypeValue = std::to_string(duration);
    a.ResourceType = resource;
    a.ResourceAmount = amount;
    a.ResourceInterval = interval;
    return a;
}

inline EffectArgs Dated(const std::string& id, R resource, int32_t amount, int32_t interval,
                        int64_t start, int64_t end) {
    EffectArgs a;
    a.Id = id;
    a.BeginType = Init::TIMESTAMP;
    a.BeginTypeValue = std::to_string(start);
    a.FinishType = Fin::TIMESTAMP;
    a.FinishTypeValue = std::to_string(end);
    a.ResourceType = resource;
    a.ResourceAmount = amount;
    a.ResourceInterval = interval;
    return a;
}

// The player state, content, timers and the effects on one data folder, for a
// map whose effects are given; every run ends with the content's arrival,
// which starts the effects. Restart is a new run of the app on the same folder.
class EffectsWorld {
public:
    explicit EffectsWorld(std::vector<EffectArgs> effects)
        : effects_(std::move(effects)), run_(false) {
        Start();
    }

    void Restart() {
        run_.Restart(false);
        Start();
    }

    EffectsManager& Effects() { return *effects_manager_; }
    TimeManager& Timers() { return *timers_; }
    PlayerManager& Player() { return *run_.player; }
    savetest::GameRun& Run() { return run_; }
    int64_t Now() const { return Common::UTCNowTimestamp(); }
    // Whole seconds of play, one timer tick each.
    void Tick(int seconds = 1) {
        for (int i = 0; i < seconds; ++i) {
            run_.game->Step(1.0);
        }
    }
    // Time with the game closed (before a Restart).
    void Away(double seconds) { run_.game->JumpWallClock(seconds); }
    int32_t Have(R r) const { return run_.player->GetResource(r); }
    void Set(R r, int32_t v) { run_.player->SetResource(r, v, true, false); }
    EffectsData Saved() {
        SaveData data = savetest::ReadSave(run_.savePath());
        return data.effectsData.value_or(EffectsData{});
    }
    // The timers of the effects that exist now.
    std::vector<std::string> EffectTimers() const {
        std::vector<std::string> out;
        for (const TimeEventData& t : timers_->timeEvents()) {
            if (t.Id.rfind("EFFECT_", 0) == 0) {
                out.push_back(t.Id);
            }
        }
        return out;
    }

private:
    void Start() {
        timers_ = run_.go->AddComponent<TimeManager>();
        effects_manager_ = run_.go->AddComponent<EffectsManager>();
        run_.Init();
        // A player past the tutorial: a restart keeps the game.
        run_.player->SetIsTutorialCompleted(true);
        auto db = savetest::SampleMap();
        db->effects = effects_;
        run_.ContentArrives(db);
        GameManager::MapId = "orvo";
    }

    std::vector<EffectArgs> effects_;
    savetest::GameRun run_;
    TimeManager* timers_ = nullptr;
    EffectsManager* effects_manager_ = nullptr;
};

}  // namespace game::effectstest
