#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "game/core/Config.h"
#include "game/shop/StoreBehaviour.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// The day's allowance of extra energy for rewarded videos, kept as JSON in the
// preference store.
struct EnergyParamsData {
    static constexpr std::string_view EnergyParamsDataKey = "EnergyParamsDataKey";

    // Local date and time when the counter was last set.
    std::string ExtraEnergyDate;
    int32_t ExtraEnergyCounter = 0;

    std::string ToString() const;
    std::string ToJson() const;
    // Nothing for a text that is not such a record.
    static std::optional<EnergyParamsData> FromJson(std::string_view text);
};

// The energy rules: the maximum the refill climbs to, one unit per period
// while the game runs, the catch-up for the time it was away, the energy
// effects of purchases, timed infinite energy and the daily extra-energy
// counter. The amount itself is the player's resource like any other.
class EnergyManager final : public engine::Component {
public:
    static constexpr std::string_view EnergyRefill = "EnergyRefill";
    static constexpr std::string_view InfinityEnergyId = "InfinityEnergyId";

    // Raised whenever the infinite-energy state is read, applied or removed.
    engine::Signal<> OnInfinityEnergyStatusChanged;
    // None until the first map start of the run.
    std::optional<EnergyParamsData> EnergyParams;

    // -1 until the map first computes it.
    int32_t MaxEnergyLimit() const { return _maxEnergyLimit; }
    // The current map's base plus every bought statue's energy row; with
    // `firstComputing` the energy first catches up for the time since the last save.
    void ComputeMaxEnergyLimit(bool firstComputing);
    // Refills whole periods of `noFocusTime` seconds away, at most to the limit,
    // and leaves "EnergyRefill" with what is left of the running period.
    void UpdateEnergy(int32_t noFocusTime);
    // Start-up: the refill follows timer ends and energy changes.
    void ComputeEnergy();
    // Start-up: restores timed infinite energy from the shop's record.
    void CheckInfinityEnergyStatus();
    void ApplyEnergyEffect(StoreBehaviour energyEffect, bool withAnimation);
    // The energy a single or double effect adds on the current map; 0 for others.
    static int32_t EnergyEffectAmount(StoreBehaviour energyEffect);
    void ApplyInfinityEnergy(int32_t durationInSeconds);
    void RemoveInfinityEnergy();
    // While true, spending energy costs nothing.
    bool InfinityEnergy() const { return _infinityEnergy; }

    // Once per run: renews the counter when the stored day is not today.
    void SetExtraEnergyAdCounter();
    bool CanUseExtraEnergy() const;
    int32_t GetExtraEnergyCounter() const;
    void UseExtraEnergy();
    void SaveEnergyParamsData();

    void OnTimeEnd(const std::string& id);
    void OnResourceChanged(Config::Resources resource, const std::string& sectorId,
                           bool animateTopPanel);

    // Seconds per refilled unit of the current map; a period under one second
    // counts as one, so the refill never divides by zero.
    static int32_t RefillPeriod();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    int32_t Energy() const;
    void ArmRefill(int32_t seconds);

    int32_t _maxEnergyLimit = -1;
    bool extraEnergyAdCounterInited = false;
    bool _infinityEnergy = false;
    engine::Subscription timeEnd_;
    engine::Subscription resourceChanged_;
};

}  // namespace game
