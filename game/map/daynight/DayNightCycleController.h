#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/map/daynight/TimeOfDayParams.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Camera;
}

namespace game {

// The map's day and night: an in-game clock that runs 96 times faster than
// the real one (a day in 15 minutes) tints the town with the colour of the
// segment of the day it is in.
class DayNightCycleController final : public engine::Component {
public:
    static constexpr const char* DAY_TIME_CYCLE = "day_night_cycle";
    static constexpr int64_t DAY_IN_SECONDS = 86400;
    static constexpr int64_t INTERNAL_DAY_IN_SECONDS = 900;
    // 2019-04-29 10:00:00, local time.
    static constexpr engine::CivilTime START_GAME_TIME{2019, 4, 29, 10, 0, 0, 0, 0};

    // The darkness colour of the town is the tint of the camera that draws it.
    engine::Ref<engine::Camera> _lightingManager2D;
    std::vector<TimeOfDayParams> _timeOfDayParams;

    void MakeDayNightCycle();
    void OnTimeTick(const std::string& id, int32_t seconds);

    // Local seconds of the in-game clock (counted like Unix time, no zone).
    int64_t InternalTime() const { return _internalTime; }
    float TimeMultiplier() const { return _timeMultiplier; }

    // Seconds since 1970-01-01 00:00 of a local calendar time, its zone ignored.
    static int64_t LocalSeconds(const engine::CivilTime& local);
    // The in-game clock at that local time.
    static int64_t InternalTimeAt(int64_t localSeconds);
    // The colour of the last segment that holds that second of the day; none
    // when no segment does (a segment whose start is after its end never does).
    static std::optional<engine::Color> ColorAt(const std::vector<TimeOfDayParams>& segments,
                                                int64_t secondOfDay);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    float _timeMultiplier = 1.0f;
    int64_t _internalTime = 0;
    engine::Subscription tick_;
};

}  // namespace game
