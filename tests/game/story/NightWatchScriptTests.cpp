#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "game/save/SaveFile.h"
#include "tests/game/story/StoryHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace game::storytest {
namespace {

// The game as its binary runs it: the night watch from its row in the
// location list, played by taps, and replayed.
TEST(NightWatchScriptTest, TheNightWatchWaitsForTheTapsOfItsPlayerAndReplaysWithoutTheDialog) {
    ResetStatics();
    testsupport::TempDir data;
    const std::filesystem::path gameDir = data.path() / "game";
    std::filesystem::create_directories(gameDir);
    PlaceSave(gameDir, "story_night_watch.json");
    std::string script = ReadAll(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "scripts" /
                                 "story_night_watch.txt");
    const std::filesystem::path shot = data.path() / "story_night_watch_dialog.png";
    const std::string relative = "screenshot story_night_watch_dialog.png";
    ASSERT_NE(script.find(relative), std::string::npos);
    script.replace(script.find(relative), relative.size(), "screenshot " + shot.string());
    const std::filesystem::path scriptFile = data.path() / "story_night_watch.txt";
    WriteAll(scriptFile, script);

    app::AppOptions options;
    app::ParseResult parsed =
        app::ParseOptions({"--headless", "--size", "1280x720", "--data-dir", gameDir.string(),
                           "--script", scriptFile.string(), "--log-level", "warn"},
                          options);
    ASSERT_EQ(parsed.status, app::ParseResult::Status::Run) << parsed.message;
    EXPECT_EQ(app::RunApp(options), 0);

    engine::ReadResult png = engine::FileUtil::ReadBytes(shot);
    ASSERT_TRUE(png.ok) << shot;
    auto image = engine::Png::Decode(png.bytes);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, 1280);
    SaveFile::ReadResult save = SaveFile::Read(gameDir / std::string(PlayerManager::SaveFileName));
    ASSERT_TRUE(save.Ok());
    ASSERT_TRUE(save.data.watchedCutscenes.has_value());
    const auto& ids = save.data.watchedCutscenes->ids;
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "night_watch"), 1);
    ResetStatics();
}

}  // namespace
}  // namespace game::storytest
