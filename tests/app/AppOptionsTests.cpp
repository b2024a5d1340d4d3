/*
 * Checks how a command line becomes options: arguments go into app::ParseOptions, which fills an
 * AppOptions and returns a ParseResult saying whether to run or to exit. Bad input must give exit
 * code 2 with a message on a single line, while help exits with 0. Good input is then read back
 * field by field, next to the defaults that hold when a flag is left out.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct BadFlag {
    std::vector<std::string> args;
    std::string mentions;
};

// The rows mix malformed values with well-formed ones that are refused: 10x10 parses as a size,
// February 30 has the right shape but is no real day, and an offset of +01:00 is not taken in
// place of Z. The last row has a valid time and fails because --headless is absent.
TEST(AppOptionsTest, BadFlagsExitTwoWithAOneLineReason) {
    const BadFlag cases[] = {
        {{"--frames", "abc"}, "--frames"},
        {{"--frames", "-3"}, ""},
        {{"--seconds", "1e9x"}, "--seconds"},
        {{"--size", "1920"}, "--size"},
        {{"--size", "10x10"}, "--size"},
        {{"--log-level", "loud"}, "--log-level"},
        {{"--video", "opengl"}, "--video"},
        {{"--video-test-url", "ftp://host/clip.m4v"}, "--video-test-url"},
        {{"--no-such-flag"}, ""},
        {{"--headless", "--clock", "2026-03-01"}, "--clock: expected a UTC time"},
        {{"--headless", "--clock", "2026-02-30T10:00:00Z"}, "--clock: expected a UTC time"},
        {{"--headless", "--clock", "2026-03-01T24:00:00Z"}, "--clock: expected a UTC time"},
        {{"--headless", "--clock", "2026-03-01T10:00:00+01:00"}, "--clock: expected a UTC time"},
        {{"--clock", "2026-03-01T10:00:00Z"}, "--clock: only a headless run"},
    };
    for (const auto& c : cases) {
        app::AppOptions options;
        app::ParseResult r = app::ParseOptions(c.args, options);
        EXPECT_EQ(r.status, app::ParseResult::Status::Exit) << c.args[0];
        EXPECT_EQ(r.exitCode, 2) << c.args[0];
        EXPECT_EQ(r.message.find('\n'), std::string::npos) << r.message;
        EXPECT_NE(r.message.find(c.mentions), std::string::npos) << r.message;
    }
}

TEST(AppOptionsTest, GoodFlagsAreRead) {
    app::AppOptions options;
    app::ParseResult r = app::ParseOptions(
        {"--headless", "--frames", "120", "--size", "1280x720", "--data-dir", "/tmp/x",
         "--content-url", "http://127.0.0.1:8080", "--offline", "--log-level", "debug",
         "--video-test-url", "http://127.0.0.1:8080/clip.m4v"},
        options);
    ASSERT_EQ(r.status, app::ParseResult::Status::Run) << r.message;
    EXPECT_TRUE(options.headless);
    // value_or turns an unset frame count into 0, so a missing value fails the comparison instead
    // of dereferencing an empty optional.
    EXPECT_EQ(options.frames.value_or(0), 120);
    EXPECT_EQ(options.width, 1280);
    EXPECT_EQ(options.height, 720);
    EXPECT_EQ(options.dataDir, "/tmp/x");
    EXPECT_EQ(options.contentUrl, "http://127.0.0.1:8080");
    EXPECT_TRUE(options.offline);
    EXPECT_EQ(options.logLevel, "debug");
    EXPECT_EQ(options.videoTestUrl, "http://127.0.0.1:8080/clip.m4v");
}

// A leap day half a minute before midnight exercises both the calendar and the time of day: 19782
// days plus 86370 seconds gives 1709251170000 ms. The LL suffix keeps that product out of 32-bit
// arithmetic.
TEST(AppOptionsTest, TheClockFlagStartsTheHeadlessClockAtAUtcTime) {
    app::AppOptions options;
    ASSERT_EQ(app::ParseOptions({"--headless", "--clock", "2024-02-29T23:59:30Z"}, options).status,
              app::ParseResult::Status::Run);
    ASSERT_TRUE(options.clockStartMs.has_value());
    // 2024-02-29 is day 19782 since 1970.
    EXPECT_EQ(*options.clockStartMs, (19782LL * 86400 + 23 * 3600 + 59 * 60 + 30) * 1000);
    app::AppOptions plain;
    ASSERT_EQ(app::ParseOptions({"--headless"}, plain).status, app::ParseResult::Status::Run);
    // Without the flag the start stays unset, so a caller can tell "no clock given" from a start
    // at time zero.
    EXPECT_FALSE(plain.clockStartMs.has_value());
}

TEST(AppOptionsTest, DefaultsAndHelp) {
    app::AppOptions options;
    ASSERT_EQ(app::ParseOptions({}, options).status, app::ParseResult::Status::Run);
    EXPECT_EQ(options.width, 1920);
    EXPECT_EQ(options.height, 1080);
    EXPECT_FALSE(options.dataDir.empty());
    app::AppOptions other;
    app::ParseResult help = app::ParseOptions({"--help"}, other);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.message.find("--content-url"), std::string::npos);
}

}  // namespace
