/*
 * Converts between Unix milliseconds and calendar dates with integer arithmetic, and reads the
 * system's clocks. The conversions split an instant into whole days and milliseconds within the
 * day, rounding down so that times before 1970 work too. Local time is UTC shifted by the offset a
 * clock reports for that instant, and timestamp parsing checks a date by converting it there and
 * back.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {

// Days from civil date (proleptic Gregorian), after H. Hinnant's algorithm.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day at the end: January and February
    // belong to the year before.
    y -= m <= 2;
    // Rounds down for negative years as well, so `yoe` stays within 0..399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March. From March on, every five months total 153 days, which the formula
    // spreads as 31, 30, 31, 30, 31.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days, and 719468 is the day count at 1970-01-01, so that date gives 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before dividing: day 1460, a 29 February, gives 1459 / 365 = 3,
    // where a plain division would give 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

// C++ division rounds towards zero; this rounds down, so -1 / 1000 gives -1 instead of 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

}  // namespace

int64_t WallClock::NowUnixSeconds() const {
    return FloorDiv(NowUnixMs(), 1000);
}

CivilTime WallClock::ToUtc(int64_t unixMs) {
    CivilTime t;
    int64_t days = FloorDiv(unixMs, 86400000LL);
    // Never negative, thanks to the floor: -1 ms is day -1 with 86399999 ms, which is 1969-12-31
    // 23:59:59.999.
    int64_t msOfDay = unixMs - days * 86400000LL;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(msOfDay / 3600000);
    t.minute = static_cast<int>(msOfDay / 60000 % 60);
    t.second = static_cast<int>(msOfDay / 1000 % 60);
    t.millisecond = static_cast<int>(msOfDay % 1000);
    t.utcOffsetSeconds = 0;
    return t;
}

// Does not check ranges, and extra days carry over: 2026-02-30 becomes 2 March. `utcOffsetSeconds`
// is not read.
int64_t WallClock::FromUtc(const CivilTime& utc) {
    int64_t days =
        DaysFromCivil(utc.year, static_cast<unsigned>(utc.month), static_cast<unsigned>(utc.day));
    return days * 86400000LL + utc.hour * 3600000LL + utc.minute * 60000LL + utc.second * 1000LL +
           utc.millisecond;
}

CivilTime WallClock::ToLocal(int64_t unixMs) const {
    int offset = UtcOffsetSeconds(unixMs);
    CivilTime t = ToUtc(unixMs + offset * 1000LL);
    t.utcOffsetSeconds = offset;
    return t;
}

int64_t WallClock::FromLocal(const CivilTime& local) const {
    CivilTime asUtc = local;
    asUtc.utcOffsetSeconds = 0;
    // Reads the local fields as if they were UTC. At an offset of +3600, 12:00 gives a guess of
    // 12:00 UTC, and subtracting the offset gives 11:00.
    int64_t guess = FromUtc(asUtc);
    // The offset depends on the instant; two passes settle it across a DST edge.
    int64_t instant = guess - UtcOffsetSeconds(guess) * 1000LL;
    return guess - UtcOffsetSeconds(instant) * 1000LL;
}

// `unixMs` is written only on success.
bool ParseUtcTimestamp(std::string_view text, int64_t& unixMs) {
    // YYYY-MM-DDTHH:MM:SSZ, nothing else.
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || text[19] != 'Z') {
        return false;
    }
    // Accepts digits only, so signs and spaces fail.
    auto number = [&](size_t at, size_t digits, int& out) {
        out = 0;
        for (size_t i = at; i < at + digits; ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return false;
            }
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    CivilTime t;
    if (!number(0, 4, t.year) || !number(5, 2, t.month) || !number(8, 2, t.day) ||
        !number(11, 2, t.hour) || !number(14, 2, t.minute) || !number(17, 2, t.second)) {
        return false;
    }
    if (t.year < 1970 || t.month < 1 || t.month > 12 || t.day < 1 || t.hour > 23 || t.minute > 59 ||
        t.second > 59) {
        return false;
    }
    const int64_t ms = WallClock::FromUtc(t);
    // A day past the month's end (2026-02-30) comes back as another date.
    const CivilTime back = WallClock::ToUtc(ms);
    if (back.year != t.year || back.month != t.month || back.day != t.day) {
        return false;
    }
    unixMs = ms;
    return true;
}

int64_t SystemWallClock::NowUnixMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int SystemWallClock::UtcOffsetSeconds(int64_t unixMs) const {
    std::time_t secs = static_cast<std::time_t>(unixMs / 1000);
    std::tm local{};
    // Fills the caller's own buffer rather than a shared static one; `tm_gmtoff` is in seconds
    // east of UTC.
    localtime_r(&secs, &local);
    return static_cast<int>(local.tm_gmtoff);
}

// Only differences between two readings mean anything; the steady clock is unaffected by changes
// to the system time.
double SystemFrameClock::NowSeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine
