#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "game/content/records/EffectRecords.h"
#include "game/core/Config.h"
#include "game/rewards/events/Effect.h"
#include "game/save/records/RewardRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

// The timed effects of the current map: boosts that top a resource up at an
// interval, never above the summed amounts of the running effects of that
// resource. An effect starts at its published time or when the player earns
// it (a promo code, a share), runs until its end and is then completed for
// good. Only three timers exist however many effects run: the next scheduled
// start, the next top-up and the next finish.
class EffectsManager final : public engine::Component {
public:
    static constexpr std::string_view EFFECT_REWARD_EVENT_ID = "EFFECT_REWARD_EVENT_ID";
    static constexpr std::string_view EFFECT_FINISH_EVENT_ID = "EFFECT_FINISH_EVENT_ID";
    static constexpr std::string_view EFFECT_SCHEDULE_EVENT_ID = "EFFECT_SCHEDULE_EVENT_ID";

    // The saved record, handed over by the save load before Init; nothing in a new game.
    void LoadData(std::optional<EffectsData> effectsData);
    // Once a run, when the first map's content arrives: indexes the player's
    // current map's effects, restores the saved state, schedules the next
    // dated start and arms the top-up and finish timers. Later calls do nothing.
    void Init();
    bool Inited() const { return _inited; }

    // Neither running nor completed.
    bool CanTrigger(const std::string& effectId) const;
    // Starts every listed effect that can start, in order.
    void Trigger(const std::vector<std::string>& effectIds);
    const Effect* GetActiveEffect(const std::string& effectId) const;
    // A copy of the running effects, in the order they started.
    std::vector<Effect> GetActiveEffects() const;
    // The summed amounts of the running effects of that resource: the cap of a top-up.
    int32_t GetBonus(Config::Resources resource) const;
    // The record for the save; before Init, the loaded record as it came.
    EffectsData SaveData() const;

    const std::vector<std::string>& CompletedEffects() const { return _completedEffects; }
    const std::string& NextToReward() const { return _nextToReward; }
    const std::string& NextToFinish() const { return _nextToFinish; }
    const std::string& NextScheduled() const { return _nextScheduled; }

    static void DebugLog(std::string_view message);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    const EffectArgs* Definition(const std::string& id) const;
    Effect* FindActive(const std::string& id);
    // Position in the map's list; ties of equal times go to the smaller.
    size_t MapOrder(const std::string& id) const;
    void Restore();
    void Schedule();
    void RefreshTimers();
    void OnTimeEnd(const std::string& id);
    void TopUp();
    void Finish(const std::string& id);
    static void SaveGame();

    // The map's valid definitions in content order, and their index by id.
    std::vector<EffectArgs> _allEffectsArgs;
    std::unordered_map<std::string, size_t> _argsIndex;
    // Running effects in the order they started.
    std::vector<Effect> _activeEffects;
    std::vector<std::string> _completedEffects;
    // Saved running effects whose definition is gone: not run, saved back as they were.
    std::vector<ActiveEffectData> _orphanedEffects;
    std::string _nextToReward;
    std::string _nextToFinish;
    std::string _nextScheduled;
    std::optional<EffectsData> _effectsData;
    bool _inited = false;
    engine::Subscription _timeEnd;
};

}  // namespace game
