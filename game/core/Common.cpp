/*
 * Converts between timestamps and calendar times, and offers small helpers for ranges and image
 * colours. Current time is read through Clock, so it follows the running engine's clock.
 */
#include "game/core/Common.h"

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

namespace game {

const engine::WallClock& Common::Clock() {
    if (engine::Engine* running = engine::Engine::Current()) {
        return running->wallClock();
    }
    // Outside a running engine (tools, plain unit tests) fall back to the system.
    static engine::SystemWallClock system;
    return system;
}

engine::CivilTime Common::UTCTimestampToDateTime(int64_t unixTime) {
    return engine::WallClock::ToUtc(unixTime * 1000);
}

// FromUtc is given offset 0 so that the offset is subtracted exactly once. For 01:00 on 1 January
// 1970 at offset 3600, it yields 3600000 ms, and subtracting 3600000 gives 0.
int64_t Common::DateTimeToUTCTimestamp(const engine::CivilTime& dateTime) {
    engine::CivilTime asUtc = dateTime;
    asUtc.utcOffsetSeconds = 0;
    int64_t ms = engine::WallClock::FromUtc(asUtc) - dateTime.utcOffsetSeconds * 1000LL;
    return ms / 1000;
}

int64_t Common::UTCNowTimestamp() {
    return DateTimeToUTCTimestamp(Clock().UtcNow());
}

engine::CivilTime Common::LocalNow() {
    return Clock().LocalNow();
}

// Maps 5 from 0..10 onto 100..200 as 150. Values outside the range are extrapolated, not clamped,
// and minValue must differ from maxValue.
float Common::ConvertRange(float value, float minValue, float maxValue, float newMinValue,
                           float newMaxValue) {
    return (value - minValue) / (maxValue - minValue) * (newMaxValue - newMinValue) + newMinValue;
}

void Common::SetColorAlpha(engine::Image* image, float alpha) {
    if (image == nullptr) {
        return;
    }
    engine::Color c = image->color();
    c.a = alpha;
    image->SetColor(c);
}

void Common::SetColor(engine::Image* image, engine::Color color) {
    if (image != nullptr) {
        image->SetColor(color);
    }
}

}  // namespace game
