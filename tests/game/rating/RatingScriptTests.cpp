#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "game/save/PlayerManager.h"
#include "tests/game/map/MapHarness.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

namespace game {
namespace {

using namespace maptest;

// The binary as a player runs it: the prompt due at the map's start, five
// stars confirmed; the saved game then never asks again.
TEST(RatingScriptTest, FiveStarsConfirmedAtMapStartEndThePromptsInTheSave) {
    ResetStatics();
    testsupport::TempDir data;
    std::string script = ReadAll(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "scripts" /
                                 "rating_five_stars.txt");
    const std::string relative = "screenshot rating_window.png";
    ASSERT_NE(script.find(relative), std::string::npos);
    const std::filesystem::path shot = data.path() / "rating_window.png";
    script.replace(script.find(relative), relative.size(), "screenshot " + shot.string());
    const std::filesystem::path scriptFile = data.path() / "rating_five_stars.txt";
    WriteAll(scriptFile, script);

    const std::filesystem::path dataDir = data.path() / "game";
    std::filesystem::create_directories(dataDir);
    PlaceSave(dataDir, "rating_due.json");
    app::AppOptions options;
    app::ParseResult parsed =
        app::ParseOptions({"--headless", "--size", "1280x720", "--data-dir", dataDir.string(),
                           "--script", scriptFile.string(), "--log-level", "warn"},
                          options);
    ASSERT_EQ(parsed.status, app::ParseResult::Status::Run) << parsed.message;
    EXPECT_EQ(app::RunApp(options), 0);
    ResetStatics();

    app::AppOptions dump;
    ASSERT_EQ(app::ParseOptions({"--data-dir", dataDir.string(), "--dump-save"}, dump).status,
              app::ParseResult::Status::Run);
    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    const int rc = app::RunApp(dump);
    std::cout.rdbuf(old);
    ASSERT_EQ(rc, 0);
    auto saved = nlohmann::json::parse(out.str(), nullptr, false);
    ASSERT_TRUE(saved.is_object()) << out.str();
    EXPECT_EQ(saved["playerInfo"]["nextStarsRating"], PlayerManager::NEVER_RATE);

    engine::ReadResult png = engine::FileUtil::ReadBytes(shot);
    ASSERT_TRUE(png.ok) << shot;
    auto image = engine::Png::Decode(png.bytes);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 1280);
    ResetStatics();
}

}  // namespace
}  // namespace game
