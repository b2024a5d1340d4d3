/*
 * Keeps an in-game clock in seconds and turns its time of day into a camera tint. Start converts
 * the segments' hours, sets the clock from local time, tints once and subscribes to the timer;
 * after that OnTimeTick advances the clock and tints again. Conversion must come first, because
 * unconverted segments run from 0 to 0 and match nothing.
 */
#include "game/map/daynight/DayNightCycleController.h"

#include "engine/render/Camera.h"
#include "game/core/Common.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"

#include <limits>

namespace game {
namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day ends its year and January and February belong to
    // the year before. 2019-04-29 gives era 5, year 19 and day 59, so 730485 + 6998 - 719468 =
    // 18015 days.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

engine::Color Lerp(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace

int64_t DayNightCycleController::LocalSeconds(const engine::CivilTime& local) {
    return DaysFromCivil(local.year, static_cast<unsigned>(local.month),
                         static_cast<unsigned>(local.day)) *
               DAY_IN_SECONDS +
           local.hour * 3600 + local.minute * 60 + local.second;
}

int64_t DayNightCycleController::InternalTimeAt(int64_t localSeconds) {
    const int64_t start = LocalSeconds(START_GAME_TIME);
    // The factor is 86400 / 900 = 96, so one real minute after START_GAME_TIME the in-game clock
    // reads 11:36.
    return start + (localSeconds - start) * (DAY_IN_SECONDS / INTERNAL_DAY_IN_SECONDS);
}

std::optional<engine::Color> DayNightCycleController::ColorAt(
    const std::vector<TimeOfDayParams>& segments, int64_t secondOfDay) {
    std::optional<engine::Color> color;
    for (const TimeOfDayParams& s : segments) {
        // The end is exclusive, so a segment of no length never matches and the division below
        // cannot be by zero.
        if (s.StartTime() <= secondOfDay && secondOfDay < s.EndTime()) {
            const float t = static_cast<float>(secondOfDay - s.StartTime()) /
                            static_cast<float>(s.EndTime() - s.StartTime());
            color = Lerp(s.StartColor, s.EndColor, t);
        }
    }
    return color;
}

void DayNightCycleController::Start() {
    for (TimeOfDayParams& s : _timeOfDayParams) {
        s.ConvertParameters();
    }
    _timeMultiplier =
        static_cast<float>(DAY_IN_SECONDS) / static_cast<float>(INTERNAL_DAY_IN_SECONDS);
    _internalTime = InternalTimeAt(LocalSeconds(Common::LocalNow()));
    MakeDayNightCycle();
    TimeManager* timers = GameManager::TimeManager.Get();
    if (timers == nullptr) {
        GameManager::LogEmptySlot("TimeManager", "AddTimeEvent");
        return;
    }
    tick_ = timers->OnTimeTick.Subscribe(
        [this](const std::string& id, int32_t seconds) { OnTimeTick(id, seconds); });
    timers->AddTimeEvent(DAY_TIME_CYCLE, std::numeric_limits<int32_t>::max());
}

void DayNightCycleController::OnDestroy() {
    // The handler captures this, so the subscription must not outlive the component.
    tick_.Reset();
}

void DayNightCycleController::OnTimeTick(const std::string& id, int32_t) {
    if (id != DAY_TIME_CYCLE) {
        return;
    }
    // A matching tick counts as one real second, whatever number of seconds it carries.
    _internalTime += DAY_IN_SECONDS / INTERNAL_DAY_IN_SECONDS;
    MakeDayNightCycle();
}

void DayNightCycleController::MakeDayNightCycle() {
    int64_t t = _internalTime % DAY_IN_SECONDS;
    // The remainder keeps the clock's sign, so a negative one needs a day added: -3600 becomes
    // 82800, or 23:00.
    if (t < 0) {
        t += DAY_IN_SECONDS;
    }
    std::optional<engine::Color> color = ColorAt(_timeOfDayParams, t);
    if (!color) {
        return;
    }
    if (engine::Camera* camera = _lightingManager2D.Get()) {
        camera->SetTint(*color);
    }
}

}  // namespace game
