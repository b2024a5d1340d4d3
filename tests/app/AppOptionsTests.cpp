#include "app/AppOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct BadFlag {
    std::vector<std::string> args;
    std::string mentions;
};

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
    EXPECT_EQ(options.frames.value_or(0), 120);
    EXPECT_EQ(options.width, 1280);
    EXPECT_EQ(options.height, 720);
    EXPECT_EQ(options.dataDir, "/tmp/x");
    EXPECT_EQ(options.contentUrl, "http://127.0.0.1:8080");
    EXPECT_TRUE(options.offline);
    EXPECT_EQ(options.logLevel, "debug");
    EXPECT_EQ(options.videoTestUrl, "http://127.0.0.1:8080/clip.m4v");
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
