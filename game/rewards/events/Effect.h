#pragma once

#include "game/content/records/EffectRecords.h"
#include "game/save/records/RewardRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class WallClock;
}

namespace game {

// A running timed effect: its definition and three UTC times, the start, the
// end and the next top-up.
class Effect {
public:
    using Initializer = EffectArgs::Initializer;
    using Finalizer = EffectArgs::Finalizer;

    // From the definition: a CODE effect starts at `now`, a TIMESTAMP one at its
    // configured start; the first top-up is due at the start. The definition's
    // values must have passed IsValid.
    Effect(const EffectArgs& args, int64_t now);
    // From a saved running effect: the three times as saved.
    Effect(const EffectArgs& args, const ActiveEffectData& saved);

    const EffectArgs& Args() const { return _args; }
    int64_t InitTimestamp() const { return _initTimestamp; }
    int64_t FinishTimestamp() const { return _finishTimestamp; }
    int64_t RewardTimestamp() const { return _rewardTimestamp; }

    // The start and end rules; none for a value that is not a decimal integer
    // (64-bit for timestamps, 32-bit for a duration).
    static std::optional<int64_t> ParseStartTime(Initializer type, std::string_view value,
                                                 int64_t now);
    static std::optional<int64_t> ParseEndTime(Finalizer type, std::string_view value,
                                               int64_t start);
    // Why the definition cannot run (empty when it can): values that do not
    // parse, or an interval that would never move the next top-up on.
    static std::string WhyInvalid(const EffectArgs& args);

    // Moves the next top-up to the first interval boundary after `now`, counted
    // from the effect's start: time away gives one top-up, not one per interval.
    void Update(int64_t now);
    bool HasMoreRewards() const { return _finishTimestamp >= _rewardTimestamp; }

    ActiveEffectData ToSaveData() const;

    // Debug texts: the time in the device's local zone, long date and long time.
    std::string GetInitLocalTime() const;
    std::string GetRewardLocalTime() const;
    std::string GetFinishLocalTime() const;
    static std::string LocalTimeText(int64_t unixSeconds, const engine::WallClock& clock);

private:
    EffectArgs _args;
    int64_t _initTimestamp = 0;
    int64_t _finishTimestamp = 0;
    int64_t _rewardTimestamp = 0;
};

}  // namespace game
