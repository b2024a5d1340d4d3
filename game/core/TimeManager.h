#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct TimeEventData {
    std::string Id;
    // Seconds left; negative on the tick that ends the timer.
    int32_t Seconds = 0;
};

// Named countdowns in whole seconds, counted down once a second from the frame
// loop. Nothing here is saved: owners re-add their timers from saved end times.
class TimeManager final : public engine::Component {
public:
    static constexpr std::string_view ENERGY_REFILL_ID = "EnergyRefill";

    engine::Signal<const std::string&> OnTimeStart;
    engine::Signal<const std::string&> OnTimeEnd;
    engine::Signal<const std::string&, int32_t> OnTimeTick;

    void AddTimeEvent(const std::string& id, int32_t seconds);
    void RemoveTimeEvent(const std::string& id, bool dispatchTimeEnd);
    // Position in the list, or -1.
    int32_t Exist(std::string_view id) const;
    // Seconds left, or 0 when absent.
    int32_t GetSeconds(std::string_view id) const;
    // Removes every timer that is not lasting, without raising OnTimeEnd.
    void Clear();
    bool IsLasting(const std::string& id) const;
    // The id of the running main or event challenge.
    static bool IsChallenge(const std::string& id);
    // One of the fixed ids of the game's own timers (content ids aside).
    static bool IsGameTimerId(std::string_view id);

    // Adds a frame's duration; runs at most one tick per frame and drops the rest.
    void Advance(double deltaSeconds);
    void Tick();
    // The engine's pause and resume, also callable directly.
    void HandleApplicationPause(bool paused);

    const std::vector<TimeEventData>& timeEvents() const { return timeEvents_; }
    bool isPaused() const { return isPaused_; }

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    bool ActsOnPause() const;

    std::vector<TimeEventData> timeEvents_;
    // One number per timer, parallel to timeEvents_, never reused: a tick visits
    // the timers it started with even when a listener removes or re-adds some.
    std::vector<uint64_t> serials_;
    uint64_t nextSerial_ = 1;
    bool isPaused_ = false;
    // UTC milliseconds of the pause; a clock set back later counts as no time away.
    std::optional<int64_t> lostFocusTime_;
    std::vector<std::string> idToRemove_;
    double accumulator_ = 0.0;
};

}  // namespace game
