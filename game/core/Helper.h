#pragma once

#include "engine/core/Clock.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// Small stateless helpers: screen shape, time labels, saved date texts, Roman
// numerals, the price of skipping a wait, colour packing.
class Helper {
public:
    static constexpr std::array<int32_t, 13> digitsValues = {1,  4,   5,   9,   10,  40,  50,
                                                             90, 100, 400, 500, 900, 1000};
    static constexpr std::array<std::string_view, 13> romanDigits = {
        "I", "IV", "V", "IX", "X", "XL", "L", "XC", "C", "CD", "D", "CM", "M"};

    // Height / width of the current screen against the tablet threshold.
    static bool IsTablet(bool hoScene);
    static bool IsTablet(bool hoScene, int width, int height);

    // Premium price of skipping `time` seconds: 1 per 800 s, ties to even, at least 1.
    static int32_t GetUpgradeCost(double time);

    // "mm:ss" with minutes unbounded: 75 -> "01:15".
    static std::string FormatTimeWithoutUnits(int64_t time);
    // Two units chosen by the largest non-zero one: "01d 01h", "01h 02m", "00m 59s".
    // A negative span reads as zero, so an overdue countdown shows "00m 00s".
    static std::string FormatTime(int64_t time);

    static float ConvertRange(float originalStart, float originalEnd, float newStart, float newEnd,
                              float value);

    // Greedy Roman numeral; empty for 0 and below.
    static std::string ToRomanNumber(int32_t number);

    static int32_t RGBColorToInt(int32_t r, int32_t g, int32_t b);
    static int32_t RGBAColorToInt(int32_t r, int32_t g, int32_t b, int32_t a);

    // Reads a saved date text as local time: "M/d/yyyy h:m:s AM|PM", "d.M.yyyy H:m:s" or
    // "M/d/yyyy H:m:s". A date part with neither "." nor "/" gives the current local time.
    // The result carries the local offset from UTC in force at that time.
    static engine::CivilTime ParseDateTime(std::string_view dateTime);
    static engine::CivilTime ParseDateTime(std::string_view dateTime,
                                           const engine::WallClock& clock);
    // As above, but false for a text that is not a readable date (pieces missing, not
    // numbers, out of range). ParseDateTime falls back to the current time for those.
    static bool TryParseDateTime(std::string_view dateTime, const engine::WallClock& clock,
                                 engine::CivilTime& out);

    // The one form the game writes: "dd.MM.yyyy HH:mm:ss", local time, whatever the
    // machine's locale. ParseDateTime reads it back to the same second.
    static std::string ToDateTimeText(const engine::CivilTime& local);
    // Local text of an instant (whole seconds since 1970 UTC).
    static std::string ToDateTimeText(int64_t unixSeconds, const engine::WallClock& clock);
    static std::string NowDateTimeText();

    static std::string RemoveFirstZero(std::string_view value);
};

}  // namespace game
