#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace game {

// One segment of the in-game day: from its start hour to its end hour the
// darkness colour runs from its start colour to its end colour.
struct TimeOfDayParams {
    enum class TimeOfDay : int32_t { Dawn = 0, Morning = 1, Evening = 2, Night = 3, None = 4 };

    TimeOfDay StartTimeOfDay = TimeOfDay::None;
    int32_t StartHour = 0;
    engine::Color StartColor = engine::Color::White();
    TimeOfDay EndTimeOfDay = TimeOfDay::None;
    int32_t EndHour = 0;
    engine::Color EndColor = engine::Color::White();

    // Seconds into the day, from the hours.
    void ConvertParameters();
    int64_t StartTime() const { return _startTime; }
    int64_t EndTime() const { return _endTime; }

    int64_t _startTime = 0;
    int64_t _endTime = 0;
};

}  // namespace game
