#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "tests/game/map/LaunchHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace game {
namespace {

using namespace launchtest;

// The game as its binary runs it, from a fresh start through the location list
// into the hidden-object scene; the save tells what the launch paid.
TEST(LaunchScriptTest, TheStartLocationIsPlayedFromItsSectorsList) {
    ResetStatics();
    testsupport::TempDir data;
    std::string script = ReadAll(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "scripts" /
                                 "launch_location.txt");
    const std::filesystem::path shot = data.path() / "changing_window.png";
    const std::string relative = "screenshot changing_window.png";
    ASSERT_NE(script.find(relative), std::string::npos);
    script.replace(script.find(relative), relative.size(), "screenshot " + shot.string());
    const std::filesystem::path scriptFile = data.path() / "launch_location.txt";
    WriteAll(scriptFile, script);

    const std::filesystem::path dataDir = data.path() / "game";
    app::AppOptions options;
    app::ParseResult parsed =
        app::ParseOptions({"--headless", "--size", "1280x720", "--data-dir", dataDir.string(),
                           "--script", scriptFile.string(), "--log-level", "warn"},
                          options);
    ASSERT_EQ(parsed.status, app::ParseResult::Status::Run) << parsed.message;
    EXPECT_EQ(app::RunApp(options), 0);

    SaveData saved = ReadSave(dataDir);
    EXPECT_EQ(SavedResource(saved, Config::Resources::ENERGY), Config::START_ENERGY - 10);
    EXPECT_EQ(SavedLastPlayed(saved, "sector_46"), "lucys_trunk");
    engine::ReadResult png = engine::FileUtil::ReadBytes(shot);
    ASSERT_TRUE(png.ok) << shot;
    auto image = engine::Png::Decode(png.bytes);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 1280);
    ResetStatics();
}

}  // namespace
}  // namespace game
