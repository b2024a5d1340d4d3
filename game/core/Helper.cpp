/*
 * Converts between raw values and the forms the game shows or saves: time labels, Roman numerals,
 * packed colours and date texts. Date reading runs from TryParseDateTime through Words, ReadDate
 * and ReadClock down to ReadPiece and ReadInt, stops at the first bad piece, and ends in
 * WithLocalOffset. ParseDateTime wraps that path with a fallback to the current time.
 * ToDateTimeText writes the dotted, day-first form that the reader's '.' branch takes back.
 */
#include "game/core/Helper.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "game/core/Common.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

namespace game {
namespace {

// Empty pieces are kept, so "1::2" gives three parts and an empty text gives one empty part. The
// parts are views into the text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(sep, start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        parts.push_back(text.substr(start, end - start));
        // After a trailing separator start equals the size, so the loop runs once more and adds a
        // last empty part.
        start = end + 1;
    }
    return parts;
}

// Space-separated words; runs of spaces count as one.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    for (std::string_view w : Split(text, ' ')) {
        if (!w.empty()) {
            words.push_back(w);
        }
    }
    return words;
}

bool ReadInt(std::string_view text, int& out) {
    if (text.empty()) {
        return false;
    }
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The end check rejects trailing characters: "12a" fails although out already holds 12.
    // Callers may use out only after true.
    return ec == std::errc() && ptr == text.data() + text.size();
}

// A lone "0" stays readable as 0 once its first zero is dropped.
bool ReadPiece(std::string_view text, int& out) {
    if (text == "0") {
        out = 0;
        return true;
    }
    // RemoveFirstZero returns a temporary string that lives until this call ends, long enough for
    // the view into it.
    return ReadInt(Helper::RemoveFirstZero(text), out);
}

bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must already be 1 to 12, or the index leaves the table; ValidDate tests it before
    // calling here.
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

bool ValidDate(int y, int m, int d) {
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

// "H:m:s" (seconds may be left out); hours are not range-checked here.
bool ReadClock(std::string_view text, int& h, int& m, int& s) {
    auto parts = Split(text, ':');
    if (parts.size() < 2 || parts.size() > 3) {
        return false;
    }
    // Set first so that a clock without seconds passes the range check: "7:30" reads as 7:30:00.
    s = 0;
    return ReadPiece(parts[0], h) && ReadPiece(parts[1], m) &&
           (parts.size() < 3 || ReadPiece(parts[2], s)) && m >= 0 && m <= 59 && s >= 0 && s <= 59;
}

// M/d/yyyy or d.M.yyyy; the year is read as it stands.
bool ReadDate(std::string_view text, char sep, bool dayFirst, int& y, int& m, int& d) {
    auto parts = Split(text, sep);
    if (parts.size() != 3) {
        return false;
    }
    int first = 0;
    int second = 0;
    if (!ReadPiece(parts[0], first) || !ReadPiece(parts[1], second) || !ReadInt(parts[2], y)) {
        return false;
    }
    // "3/4/2024" with the month first is 4 March; "3.4.2024" with the day first is 3 April.
    d = dayFirst ? first : second;
    m = dayFirst ? second : first;
    return ValidDate(y, m, d);
}

engine::CivilTime WithLocalOffset(engine::CivilTime t, const engine::WallClock& clock) {
    t.utcOffsetSeconds = 0;
    int64_t asUtc = engine::WallClock::FromUtc(t);
    // The same fields are read once as UTC and once as local time, and the gap is the offset. Noon
    // at two hours ahead of UTC is 10:00 UTC, so 7200000 ms become 7200 seconds.
    t.utcOffsetSeconds = static_cast<int>((asUtc - clock.FromLocal(t)) / 1000);
    return t;
}

}  // namespace

bool Helper::IsTablet(bool hoScene) {
    return IsTablet(hoScene, engine::Screen::width(), engine::Screen::height());
}

bool Helper::IsTablet(bool hoScene, int width, int height) {
    // Keeps a screen without a width out of the division below.
    if (width <= 0) {
        return false;
    }
    float ratio = static_cast<float>(height) / static_cast<float>(width);
    // 1280 by 800 gives exactly 0.625, a tablet outside the hoScene case but not in it; 1024 by
    // 768 gives 0.75 and passes both.
    return ratio >= (hoScene ? 0.69f : 0.625f);
}

int32_t Helper::GetUpgradeCost(double time) {
    // time / 800 equals time * 0.00125 exactly; nearbyint rounds half to even.
    double cost = std::nearbyint(time / 800.0);
    // The negated test also catches NaN. 400 seconds is 0.5, which rounds to 0 and is raised to 1;
    // 1200 is 1.5 and costs 2.
    if (!(cost >= 1.0)) {
        return 1;
    }
    // Must come before the cast, since converting an out-of-range double to an integer is
    // undefined.
    if (cost >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(cost);
}

std::string Helper::FormatTimeWithoutUnits(int64_t time) {
    return fmt::format("{:02}:{:02}", time / 60, time % 60);
}

std::string Helper::FormatTime(int64_t time) {
    if (time < 0) {
        time = 0;
    }
    int64_t days = time / 86400;
    // The remainder drops whole days: 90000 seconds is 1 day and 1 hour, "01d 01h".
    int64_t hours = time / 3600 % 24;
    int64_t minutes = time / 60 % 60;
    int64_t seconds = time % 60;
    if (days > 0) {
        return fmt::format("{:02}d {:02}h", days, hours);
    }
    if (hours > 0) {
        return fmt::format("{:02}h {:02}m", hours, minutes);
    }
    return fmt::format("{:02}m {:02}s", minutes, seconds);
}

float Helper::ConvertRange(float originalStart, float originalEnd, float newStart, float newEnd,
                           float value) {
    // Linear and unclamped, so a value outside the original range lands outside the new one. The
    // original ends must differ. 5 from 0..10 to 100..200 gives 150.
    return (value - originalStart) * ((newEnd - newStart) / (originalEnd - originalStart)) +
           newStart;
}

std::string Helper::ToRomanNumber(int32_t number) {
    std::string result;
    // Walks from the largest value down; testing i before the decrement ends the loop at 0 without
    // wrapping the unsigned index. 1994 becomes M, CM, XC, IV.
    for (size_t i = digitsValues.size(); i-- > 0 && number > 0;) {
        while (number >= digitsValues[i]) {
            result += romanDigits[i];
            number -= digitsValues[i];
        }
    }
    return result;
}

int32_t Helper::RGBColorToInt(int32_t r, int32_t g, int32_t b) {
    auto ur = static_cast<uint32_t>(r);
    auto ug = static_cast<uint32_t>(g);
    auto ub = static_cast<uint32_t>(b);
    // Layout is 0xRRGGBB, and the masks keep the low 8 bits of each channel, so 256 counts as 0.
    return static_cast<int32_t>(((ur << 16) & 0xFFFFFFu) | ((ug << 8) & 0xFFFFu) | (ub & 0xFFu));
}

int32_t Helper::RGBAColorToInt(int32_t r, int32_t g, int32_t b, int32_t a) {
    auto rgb = static_cast<uint32_t>(RGBColorToInt(r, g, b));
    // Alpha fills the top byte, so an alpha of 128 to 255 makes the signed result negative.
    return static_cast<int32_t>(rgb | (static_cast<uint32_t>(a) << 24));
}

bool Helper::TryParseDateTime(std::string_view dateTime, const engine::WallClock& clock,
                              engine::CivilTime& out) {
    auto words = Words(dateTime);
    bool twelveHour = dateTime.find("AM") != std::string_view::npos ||
                      dateTime.find("PM") != std::string_view::npos;
    engine::CivilTime t;
    if (twelveHour) {
        if (words.size() != 3 || (words[2] != "AM" && words[2] != "PM")) {
            return false;
        }
        if (!ReadDate(words[0], '/', false, t.year, t.month, t.day) ||
            !ReadClock(words[1], t.hour, t.minute, t.second) || t.hour < 1 || t.hour > 12) {
            return false;
        }
        bool pm = words[2] == "PM";
        // 12 AM is hour 0 and 12 PM stays 12; 1 to 11 PM move up by 12. The check above has
        // already limited the hour to 1..12.
        if (t.hour == 12) {
            t.hour = pm ? 12 : 0;
        } else if (pm) {
            t.hour += 12;
        }
    } else {
        if (words.size() != 2) {
            return false;
        }
        std::string_view date = words[0];
        bool ok = false;
        if (date.find('.') != std::string_view::npos) {
            ok = ReadDate(date, '.', true, t.year, t.month, t.day);
        } else if (date.find('/') != std::string_view::npos) {
            ok = ReadDate(date, '/', false, t.year, t.month, t.day);
        } else {
            // Returns before the clock word is read, so that word may hold anything.
            out = clock.LocalNow();
            out.millisecond = 0;
            return true;
        }
        if (!ok || !ReadClock(words[1], t.hour, t.minute, t.second) || t.hour < 0 || t.hour > 23) {
            return false;
        }
    }
    // Parsing fills a local copy, so a failed read leaves the caller's out unchanged.
    out = WithLocalOffset(t, clock);
    return true;
}

engine::CivilTime Helper::ParseDateTime(std::string_view dateTime, const engine::WallClock& clock) {
    engine::CivilTime result;
    if (!TryParseDateTime(dateTime, clock, result)) {
        engine::Log::Warn("Unreadable date text \"{}\", using the current time", dateTime);
        result = clock.LocalNow();
        // Saved texts hold whole seconds, so the fallback drops its milliseconds too.
        result.millisecond = 0;
    }
    return result;
}

engine::CivilTime Helper::ParseDateTime(std::string_view dateTime) {
    return ParseDateTime(dateTime, Common::Clock());
}

std::string Helper::ToDateTimeText(const engine::CivilTime& local) {
    return fmt::format("{:02}.{:02}.{:04} {:02}:{:02}:{:02}", local.day, local.month, local.year,
                       local.hour, local.minute, local.second);
}

std::string Helper::ToDateTimeText(int64_t unixSeconds, const engine::WallClock& clock) {
    return ToDateTimeText(clock.ToLocal(unixSeconds * 1000));
}

std::string Helper::NowDateTimeText() {
    return ToDateTimeText(Common::LocalNow());
}

std::string Helper::RemoveFirstZero(std::string_view value) {
    // Drops one zero at most: "007" becomes "07", and "0" becomes empty, which is why ReadPiece
    // handles it separately.
    if (!value.empty() && value.front() == '0') {
        value.remove_prefix(1);
    }
    return std::string(value);
}

}  // namespace game
