#pragma once

#include "engine/core/Clock.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace engine {
class Image;
}

namespace game {

// UTC timestamps (whole seconds since 1970-01-01 UTC) and their conversion.
// Every date the game reads goes through the engine's wall clock.
class Common {
public:
    static const engine::WallClock& Clock();

    static engine::CivilTime UTCTimestampToDateTime(int64_t unixTime);
    // A calendar time with its offset from UTC (0 for UTC) -> whole seconds,
    // truncated towards zero.
    static int64_t DateTimeToUTCTimestamp(const engine::CivilTime& dateTime);
    static int64_t UTCNowTimestamp();
    static engine::CivilTime LocalNow();

    // A UI image's alpha, its red, green and blue kept; nothing for no image.
    static void SetColorAlpha(engine::Image* image, float alpha);
    static void SetColor(engine::Image* image, engine::Color color);

    static float ConvertRange(float value, float minValue, float maxValue, float newMinValue,
                              float newMaxValue);
};

}  // namespace game
