/*
 * Turns a segment's hours into seconds, which stay zero until then.
 */
#include "game/map/daynight/TimeOfDayParams.h"

namespace game {

void TimeOfDayParams::ConvertParameters() {
    _startTime = static_cast<int64_t>(StartHour) * 3600;
    _endTime = static_cast<int64_t>(EndHour) * 3600;
}

}  // namespace game
