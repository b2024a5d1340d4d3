#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "tests/game/hidden_object/HoHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace game {
namespace {

using namespace hotest;

// The game as its binary runs it: from a fresh start through the map's
// location list into the start location's picture. Off until the map's
// location list starts scenes; the harness tests above reach scene 3 without it.
TEST(HoScriptTest, TheStartLocationLaunchedFromTheMapShowsItsPicture) {
    ResetStatics();
    testsupport::TempDir data;
    std::string script = ReadAll(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "scripts" /
                                 "ho_lucys_trunk.txt");
    const std::filesystem::path shot = data.path() / "ho_lucys_trunk.png";
    const std::string relative = "screenshot ho_lucys_trunk.png";
    ASSERT_NE(script.find(relative), std::string::npos);
    script.replace(script.find(relative), relative.size(), "screenshot " + shot.string());
    const std::filesystem::path scriptFile = data.path() / "ho_lucys_trunk.txt";
    WriteAll(scriptFile, script);

    app::AppOptions options;
    app::ParseResult parsed = app::ParseOptions(
        {"--headless", "--size", "1280x720", "--data-dir", (data.path() / "game").string(),
         "--script", scriptFile.string(), "--log-level", "warn"},
        options);
    ASSERT_EQ(parsed.status, app::ParseResult::Status::Run) << parsed.message;
    EXPECT_EQ(app::RunApp(options), 0);

    engine::ReadResult png = engine::FileUtil::ReadBytes(shot);
    ASSERT_TRUE(png.ok) << shot;
    auto image = engine::Png::Decode(png.bytes);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 1280);
    EXPECT_EQ(image->height, 720);
    ResetStatics();
}

}  // namespace
}  // namespace game
