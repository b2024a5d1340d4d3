/*
 * Checks the ranges and repeatability of random draws, how game time, unscaled time and wall time
 * move apart, and the conversion between Unix milliseconds and calendar dates. Random sequences
 * depend on seeds alone, and time moves only by steps or explicit jumps, so the expected values
 * are exact or nearly so.
 */
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

TEST(RandomTest, IntegerRangesExcludeTheMaximumAndFloatsIncludeBothEnds) {
    Random r(42);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        // With only 3, 4 and 5 possible, 2000 draws that all miss 3 are out of the question, so
        // this shows that the minimum is included.
        sawMin = sawMin || v == 3;
        float f = r.Range(0.5f, 0.75f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 0.75f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_EQ(r.Range(7, 7), 7);
    // An empty or reversed range gives back its first argument and does not fail.
    EXPECT_EQ(r.Range(9, 2), 9);
    EXPECT_EQ(r.Range(1.5f, 1.5f), 1.5f);
}

TEST(RandomTest, SameSeedSameSequence) {
    Random a(7);
    Random b(7);
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(a.Range(0, 1000), b.Range(0, 1000));
    }
}

// The generator is taken by value, so drawing here does not advance a caller's copy. The wide
// range makes it very unlikely that two different streams agree in all eight draws.
std::vector<int> Draws(Random r, int n = 8) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(r.Range(0, 1 << 30));
    }
    return out;
}

TEST(RandomTest, StreamsFollowTheRunSeedTheIdAndTheirStartCount) {
    Random::InitState(1);
    std::vector<int> firstA = Draws(Random::Stream("fair_swap"));
    // Draws from the global source or from another id do not shift a stream.
    Random::Global().Range(0, 100);
    std::vector<int> firstB = Draws(Random::Stream("clock_rotate"));
    // The second start of the same id: the count of starts enters the seed, and each id has its
    // own count.
    std::vector<int> secondA = Draws(Random::Stream("fair_swap"));
    EXPECT_NE(firstA, firstB);
    EXPECT_NE(firstA, secondA) << "a replay draws differently";

    Random::InitState(1);
    EXPECT_EQ(Draws(Random::Stream("fair_swap")), firstA) << "reseeding restarts the count";
    EXPECT_EQ(Draws(Random::Stream("fair_swap")), secondA);
    EXPECT_EQ(Draws(Random::Stream("clock_rotate")), firstB);

    Random::InitState(2);
    EXPECT_NE(Draws(Random::Stream("fair_swap")), firstA);
    // Rebuilds the second "fair_swap" stream from run seed 1 and start count 1, so counts begin at
    // 0. The current run seed is 2 and has no influence.
    EXPECT_EQ(Draws(Random(Random::StreamSeed(1, "fair_swap", 1))), secondA);
}

TEST(TimeTest, ScaledAndUnscaledTimeAndWallClockJumps) {
    testsupport::TestGame game;
    game.StepFrames(30);
    EXPECT_NEAR(Time::time(), 0.5, 1e-9);
    Time::SetTimeScale(0.5);
    game.StepFrames(60);
    // 30 frames at full speed give 0.5 s, and 60 at half speed give 60/120 = 0.5 s more. Unscaled
    // time counts all 90 frames as 1.5 s.
    EXPECT_NEAR(Time::time(), 1.0, 1e-9);
    EXPECT_NEAR(Time::unscaledTime(), 1.5, 1e-9);
    EXPECT_NEAR(Time::deltaTime(), 1.0 / 120.0, 1e-12);
    EXPECT_EQ(Time::frameCount(), 90u);

    int64_t before = Time::wallClock().NowUnixMs();
    game.JumpWallClock(3600);
    EXPECT_EQ(Time::wallClock().NowUnixMs() - before, 3600000);
    // Realtime follows the wall clock: 1.5 s of frames plus the jump of 3600 s.
    EXPECT_NEAR(Time::realtimeSinceStartup(), 3601.5, 1e-6);
    EXPECT_NEAR(Time::time(), 1.0, 1e-9) << "a clock jump is not game time";
}

// The headless wall clock: a frame's length at a time, summed so that an hour
// of 1/60 s frames is an hour to the millisecond.
TEST(ClockTest, TheFrameWallClockMovesOnlyWithTheFrames) {
    FrameWallClock clock(1767225600000LL);
    EXPECT_EQ(clock.NowUnixMs(), 1767225600000LL);
    // A frame is about 16.67 ms. Cutting each one to 16 ms would lose 144 s over these 216000
    // frames, so the fractions have to be carried along.
    for (int i = 0; i < 3600 * 60; ++i) {
        clock.Advance(1.0 / 60.0);
    }
    EXPECT_EQ(clock.NowUnixMs(), 1767225600000LL + 3600 * 1000);
    clock.Advance(-5.0);
    EXPECT_EQ(clock.NowUnixMs(), 1767225600000LL + 3600 * 1000) << "time does not run back";
    // The offset depends on the machine's time zone, so it is compared with the system clock and
    // not with a fixed number.
    EXPECT_EQ(clock.UtcOffsetSeconds(0), SystemWallClock().UtcOffsetSeconds(0));
}

TEST(ClockTest, CivilConversionsRoundTripInBothDirections) {
    FakeWallClock clock(1767225600000LL);  // 2026-01-01 00:00:00 UTC
    CivilTime utc = clock.UtcNow();
    EXPECT_EQ(utc.year, 2026);
    EXPECT_EQ(utc.month, 1);
    EXPECT_EQ(utc.day, 1);
    // Five hours behind UTC, midnight on 1 January 2026 becomes 19:00 on 31 December 2025,
    // changing day, month and year at once.
    clock.SetUtcOffsetSeconds(-5 * 3600);
    CivilTime local = clock.LocalNow();
    EXPECT_EQ(local.year, 2025);
    EXPECT_EQ(local.month, 12);
    EXPECT_EQ(local.day, 31);
    EXPECT_EQ(local.hour, 19);
    EXPECT_EQ(clock.FromLocal(local), clock.NowUnixMs());
    CivilTime leap{2024, 2, 29, 23, 59, 59, 0, 0};
    EXPECT_EQ(WallClock::ToUtc(WallClock::FromUtc(leap)).day, 29);
    // One second before 1970 began. The division into days has to round down; rounding towards
    // zero would give day 0 and the year 1970.
    EXPECT_EQ(WallClock::ToUtc(-1000).year, 1969);
}

}  // namespace
