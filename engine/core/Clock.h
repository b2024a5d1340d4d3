#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

namespace engine {

// A calendar time with the offset from UTC it was taken in.
struct CivilTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int utcOffsetSeconds = 0;
};

// The wall clock: every date the game keeps or compares goes through it, so
// tests can jump hours ahead. Game code never reads the system clock itself.
class WallClock {
public:
    virtual ~WallClock() = default;

    // Milliseconds since 1970-01-01 UTC.
    virtual int64_t NowUnixMs() const = 0;
    // Offset of local time from UTC at the given instant (daylight saving included).
    virtual int UtcOffsetSeconds(int64_t unixMs) const = 0;

    int64_t NowUnixSeconds() const;
    CivilTime UtcNow() const { return ToUtc(NowUnixMs()); }
    CivilTime LocalNow() const { return ToLocal(NowUnixMs()); }
    CivilTime ToLocal(int64_t unixMs) const;
    static CivilTime ToUtc(int64_t unixMs);
    // Local calendar time -> instant. Uses the offset in force at that local time.
    int64_t FromLocal(const CivilTime& local) const;
    static int64_t FromUtc(const CivilTime& utc);
};

class SystemWallClock final : public WallClock {
public:
    int64_t NowUnixMs() const override;
    int UtcOffsetSeconds(int64_t unixMs) const override;
};

// Test clock: stands still until moved; fixed offset from UTC.
class FakeWallClock final : public WallClock {
public:
    explicit FakeWallClock(int64_t startUnixMs = 1767225600000LL /* 2026-01-01 UTC */)
        : nowMs_(startUnixMs) {}

    int64_t NowUnixMs() const override { return nowMs_; }
    int UtcOffsetSeconds(int64_t) const override { return offsetSeconds_; }

    void SetNowUnixMs(int64_t ms) { nowMs_ = ms; }
    void AdvanceSeconds(double seconds) { nowMs_ += static_cast<int64_t>(seconds * 1000.0); }
    void SetUtcOffsetSeconds(int offset) { offsetSeconds_ = offset; }

private:
    int64_t nowMs_;
    int offsetSeconds_ = 0;
};

// The wall clock of a headless run: starts at a given instant (the system's
// time at launch unless told) and moves only with the frames, so game time
// and wall time agree at any machine speed. Local time keeps the system's
// offset from UTC.
class FrameWallClock final : public WallClock {
public:
    explicit FrameWallClock(int64_t startUnixMs) : nowMs_(startUnixMs) {}

    int64_t NowUnixMs() const override {
        return nowMs_ + static_cast<int64_t>(std::llround(elapsed_ * 1000.0));
    }
    int UtcOffsetSeconds(int64_t unixMs) const override { return system_.UtcOffsetSeconds(unixMs); }

    // One frame's length of real time.
    void Advance(double seconds) { elapsed_ += seconds > 0.0 ? seconds : 0.0; }

private:
    int64_t nowMs_;
    double elapsed_ = 0.0;  // summed in seconds, so 1/60 s frames do not drift by rounding
    SystemWallClock system_;
};

// "2026-03-01T23:59:30Z" -> milliseconds since 1970 UTC; false when malformed
// or not a real date and time.
bool ParseUtcTimestamp(std::string_view text, int64_t& unixMs);

// Monotonic clock the desktop loop measures frame lengths with.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual double NowSeconds() const = 0;
};

class SystemFrameClock final : public FrameClock {
public:
    double NowSeconds() const override;
};

class FakeFrameClock final : public FrameClock {
public:
    double NowSeconds() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0.0;
};

}  // namespace engine
