/*
 * Pins the text, number and date conversions of Helper and Common with fixed inputs and exact
 * results, mostly as tables where one row is one case. The date tests hand a FakeWallClock to the
 * parser and the writer, so the current time and the zone offset come from the test and not from
 * the machine. Civil and ExpectCivil build and compare the broken-down times those tests use.
 */
#include "game/core/Common.h"
#include "game/core/Helper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

TEST(HelperTest, FormatTimePicksTheTwoLargestUnits) {
    struct Case {
        int64_t seconds;
        const char* text;
    };
    // The rows sit on both sides of each unit change: 3599 still shows minutes and seconds, 3600
    // already hours and minutes. What lies below the second unit is cut, not rounded: 3725 is 1 h
    // 2 min 5 s and gives "01h 02m". Negative time reads as zero.
    const std::vector<Case> cases = {
        {0, "00m 00s"},
        {59, "00m 59s"},
        {600, "10m 00s"},
        {3599, "59m 59s"},
        {3600, "01h 00m"},
        {3725, "01h 02m"},
        {36000, "10h 00m"},
        {86399, "23h 59m"},
        {86400, "01d 00h"},
        {86400 + 3601, "01d 01h"},
        {12 * 86400 + 5 * 3600, "12d 05h"},
        {-30, "00m 00s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Helper::FormatTime(c.seconds), c.text) << c.seconds;
    }
}

TEST(HelperTest, FormatTimeWithoutUnitsKeepsMinutesUnbounded) {
    EXPECT_EQ(Helper::FormatTimeWithoutUnits(75), "01:15");
    EXPECT_EQ(Helper::FormatTimeWithoutUnits(0), "00:00");
    // 6000 s are 100 minutes and do not roll over into hours; two digits are the least width, not
    // a limit.
    EXPECT_EQ(Helper::FormatTimeWithoutUnits(6000), "100:00");
}

TEST(HelperTest, UpgradeCostRoundsHalfToEvenWithAFloorOfOne) {
    struct Case {
        double seconds;
        int32_t cost;
    };
    // The cost is seconds / 800. 2000 and 2800 together tell half-to-even from half-up: 2.5 goes
    // down to 2, 3.5 goes up to 4. 3601 lies just above 4.5 and so gives 5. Zero and negative
    // times still cost 1.
    const std::vector<Case> cases = {
        {0, 1},
        {100, 1},
        {399, 1},
        {400, 1} /* 0.5 -> 0 -> floor 1 */,
        {1200, 2} /* 1.5 */,
        {2000, 2} /* 2.5 */,
        {2800, 4} /* 3.5 */,
        {2801, 4},
        {3601, 5},
        {86400, 108},
        {-500, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Helper::GetUpgradeCost(c.seconds), c.cost) << c.seconds;
    }
}

TEST(HelperTest, RomanNumerals) {
    EXPECT_EQ(Helper::ToRomanNumber(0), "");
    EXPECT_EQ(Helper::ToRomanNumber(-7), "");
    EXPECT_EQ(Helper::ToRomanNumber(1), "I");
    EXPECT_EQ(Helper::ToRomanNumber(4), "IV");
    EXPECT_EQ(Helper::ToRomanNumber(9), "IX");
    EXPECT_EQ(Helper::ToRomanNumber(14), "XIV");
    EXPECT_EQ(Helper::ToRomanNumber(40), "XL");
    EXPECT_EQ(Helper::ToRomanNumber(1994), "MCMXCIV");
    EXPECT_EQ(Helper::ToRomanNumber(3999), "MMMCMXCIX");
    // Past 3999 the M is simply repeated, so there is no upper limit at the usual end of the
    // numerals.
    EXPECT_EQ(Helper::ToRomanNumber(4000), "MMMM");
}

TEST(HelperTest, TabletThresholdDependsOnTheScene) {
    // In width to height, 1280x800 is 1.6, 1920x1080 about 1.78 and 1024x768 about 1.33. The first
    // argument moves the limit, so 1.6 passes with false and fails with true. A screen of size
    // zero must give false.
    EXPECT_TRUE(Helper::IsTablet(false, 1280, 800));
    EXPECT_FALSE(Helper::IsTablet(true, 1280, 800));
    EXPECT_FALSE(Helper::IsTablet(false, 1920, 1080));
    EXPECT_TRUE(Helper::IsTablet(true, 1024, 768));
    EXPECT_FALSE(Helper::IsTablet(false, 0, 0));
}

TEST(HelperTest, ColourPacking) {
    EXPECT_EQ(Helper::RGBColorToInt(0x12, 0x34, 0x56), 0x123456);
    // Each channel is cut to its own byte.
    EXPECT_EQ(Helper::RGBColorToInt(0x112, 0x134, 0x156), 0x123456);
    // Alpha lands in the top byte, above red. The cast keeps the comparison unsigned, since a set
    // top bit makes a signed 32-bit value negative.
    EXPECT_EQ(static_cast<uint32_t>(Helper::RGBAColorToInt(0x12, 0x34, 0x56, 0xFF)), 0xFF123456u);
}

TEST(HelperTest, RemoveFirstZeroDropsOneLeadingZero) {
    EXPECT_EQ(Helper::RemoveFirstZero("07"), "7");
    // Only one zero goes, so a zero value still shows a digit.
    EXPECT_EQ(Helper::RemoveFirstZero("00"), "0");
    EXPECT_EQ(Helper::RemoveFirstZero("10"), "10");
    EXPECT_EQ(Helper::RemoveFirstZero(""), "");
}

TEST(HelperTest, ConvertRangeMapsLinearly) {
    EXPECT_FLOAT_EQ(Helper::ConvertRange(0, 10, 0, 100, 2.5f), 25.0f);
    // A falling target range is allowed: 2.5 is a quarter of the way from 0 to 10, and a quarter
    // of the way from 100 to 0 is 75.
    EXPECT_FLOAT_EQ(Helper::ConvertRange(0, 10, 100, 0, 2.5f), 75.0f);
    // Common takes the value first, while Helper takes it last.
    EXPECT_FLOAT_EQ(Common::ConvertRange(5, 0, 10, -1, 1), 0.0f);
}

// Leaves the zone offset and the milliseconds at their defaults, with which the time counts as
// UTC.
engine::CivilTime Civil(int y, int mo, int d, int h, int mi, int s) {
    engine::CivilTime t;
    t.year = y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minute = mi;
    t.second = s;
    return t;
}

// Does not compare the zone offset; a test that depends on it has to check it separately.
void ExpectCivil(const engine::CivilTime& t, int y, int mo, int d, int h, int mi, int s) {
    EXPECT_EQ(t.year, y);
    EXPECT_EQ(t.month, mo);
    EXPECT_EQ(t.day, d);
    EXPECT_EQ(t.hour, h);
    EXPECT_EQ(t.minute, mi);
    EXPECT_EQ(t.second, s);
}

TEST(HelperParseDateTimeTest, ReadsTheSavedForms) {
    engine::FakeWallClock clock;
    struct Case {
        const char* text;
        int y, mo, d, h, mi, s;
    };
    // Slashes mean month first, dots mean day first, so 3/7 and 07.03 are both 7 March. 12 AM
    // becomes hour 0 and 12 PM stays 12. A slash date without AM or PM is read on the 24-hour
    // clock.
    const std::vector<Case> cases = {
        {"3/7/2021 12:05:00 AM", 2021, 3, 7, 0, 5, 0},
        {"3/7/2021 12:05:00 PM", 2021, 3, 7, 12, 5, 0},
        {"3/7/2021 1:05:09 AM", 2021, 3, 7, 1, 5, 9},
        {"3/7/2021 11:59:59 PM", 2021, 3, 7, 23, 59, 59},
        {"03/07/2021 01:00:00 PM", 2021, 3, 7, 13, 0, 0},
        {"07.03.2021 18:30:05", 2021, 3, 7, 18, 30, 5},
        {"7.3.2021 0:0:0", 2021, 3, 7, 0, 0, 0},
        {"12/31/2020 23:59:58", 2020, 12, 31, 23, 59, 58},
        {"29.02.2024 00:00:01", 2024, 2, 29, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        engine::CivilTime t;
        ASSERT_TRUE(Helper::TryParseDateTime(c.text, clock, t));
        ExpectCivil(t, c.y, c.mo, c.d, c.h, c.mi, c.s);
    }
}

TEST(HelperParseDateTimeTest, DateWithoutSeparatorGivesNow) {
    engine::FakeWallClock clock(Common::DateTimeToUTCTimestamp(Civil(2026, 5, 4, 10, 20, 30)) *
                                1000);
    clock.SetUtcOffsetSeconds(2 * 3600);
    // Dashes are not a known separator, so the text's own 10:00:00 is ignored. The result is the
    // clock's 10:20:30 UTC moved by two hours.
    engine::CivilTime t = Helper::ParseDateTime("2026-05-04 10:00:00", clock);
    ExpectCivil(t, 2026, 5, 4, 12, 20, 30);
}

TEST(HelperParseDateTimeTest, UnreadableTextFallsBackToNow) {
    engine::FakeWallClock clock(Common::DateTimeToUTCTimestamp(Civil(2026, 1, 2, 3, 4, 5)) * 1000);
    const std::vector<std::string> bad = {
        "",
        "garbage",
        "3/7/2021",
        "aa.bb.cccc 10:00:00",
        "31.02.2021 10:00:00",
        "7.3.2021 24:00:00",
        "3/7/2021 13:00:00 PM",
        "3/7/2021 0:00:00 AM",
        "3/7/2021 10:61:00",
        "7.3.2021 10",
        "3/7/2021 10:00:00 XM PM",
    };
    for (const auto& text : bad) {
        SCOPED_TRACE(text);
        engine::CivilTime out;
        EXPECT_FALSE(Helper::TryParseDateTime(text, clock, out));
        ExpectCivil(Helper::ParseDateTime(text, clock), 2026, 1, 2, 3, 4, 5);
    }
}

// The writer's texts read back to the same instant, whatever the zone.
TEST(HelperParseDateTimeTest, WrittenTextsReadBackToTheSameSecond) {
    for (int offset : {0, 5 * 3600 + 1800, -8 * 3600, 14 * 3600}) {
        SCOPED_TRACE(offset);
        engine::FakeWallClock clock;
        clock.SetUtcOffsetSeconds(offset);
        // The last instant is above the 32-bit signed range, so seconds must stay 64-bit on the
        // whole way through.
        for (int64_t instant : {int64_t{0} + 86400, int64_t{1615075505}, int64_t{1767225599},
                                int64_t{1709164801}, int64_t{4102444799}}) {
            std::string text = Helper::ToDateTimeText(instant, clock);
            engine::CivilTime back;
            ASSERT_TRUE(Helper::TryParseDateTime(text, clock, back)) << text;
            // The text carries no zone, so the parser has to take the offset from the clock;
            // without it the timestamp below would be wrong by that offset.
            EXPECT_EQ(back.utcOffsetSeconds, offset);
            EXPECT_EQ(Common::DateTimeToUTCTimestamp(back), instant) << text;
        }
    }
}

TEST(HelperParseDateTimeTest, WriterUsesLocalDayMonthYearAnd24Hours) {
    engine::FakeWallClock clock;
    clock.SetUtcOffsetSeconds(-5 * 3600);
    // 2021-03-07 03:04:05 UTC is the evening before in UTC-5.
    int64_t instant = Common::DateTimeToUTCTimestamp(Civil(2021, 3, 7, 3, 4, 5));
    EXPECT_EQ(Helper::ToDateTimeText(instant, clock), "06.03.2021 22:04:05");
    clock.SetUtcOffsetSeconds(9 * 3600);
    EXPECT_EQ(Helper::ToDateTimeText(instant, clock), "07.03.2021 12:04:05");
}

TEST(CommonTest, TimestampsConvertBothWays) {
    engine::CivilTime epoch = Common::UTCTimestampToDateTime(0);
    ExpectCivil(epoch, 1970, 1, 1, 0, 0, 0);
    ExpectCivil(Common::UTCTimestampToDateTime(1615141805), 2021, 3, 7, 18, 30, 5);
    EXPECT_EQ(Common::DateTimeToUTCTimestamp(Civil(2021, 3, 7, 18, 30, 5)), 1615141805);

    engine::CivilTime local = Civil(2021, 3, 7, 20, 30, 5);
    // 20:30:05 at two hours ahead is 18:30:05 UTC: the offset is subtracted on the way to a
    // timestamp.
    local.utcOffsetSeconds = 2 * 3600;
    EXPECT_EQ(Common::DateTimeToUTCTimestamp(local), 1615141805);

    // Milliseconds are cut, towards zero also before 1970.
    engine::CivilTime withMs = Civil(2021, 3, 7, 18, 30, 5);
    withMs.millisecond = 999;
    EXPECT_EQ(Common::DateTimeToUTCTimestamp(withMs), 1615141805);
    // With the half second added this is -0.5 s, which rounding down would turn into -1.
    engine::CivilTime before = Civil(1969, 12, 31, 23, 59, 59);
    before.millisecond = 500;
    EXPECT_EQ(Common::DateTimeToUTCTimestamp(before), 0);
}

}  // namespace
}  // namespace game
