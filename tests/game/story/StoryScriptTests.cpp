#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "tests/game/story/StoryHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace game::storytest {
namespace {

// The game as its binary runs it: from the map through the location list into
// the story and back.
TEST(StoryScriptTest, TheLamplighterPlaysFromItsRowAndTheListComesBack) {
    ResetStatics();
    testsupport::TempDir data;
    std::filesystem::create_directories(data.path() / "game");
    PlaceSave(data.path() / "game", "story_lamplighter.json");
    std::string script = ReadAll(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "scripts" /
                                 "story_cutscene.txt");
    const std::filesystem::path shot = data.path() / "story_cutscene.png";
    const std::string relative = "screenshot story_cutscene.png";
    ASSERT_NE(script.find(relative), std::string::npos);
    script.replace(script.find(relative), relative.size(), "screenshot " + shot.string());
    const std::filesystem::path scriptFile = data.path() / "story_cutscene.txt";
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
    EXPECT_TRUE(engine::Png::Decode(png.bytes).has_value());
    ResetStatics();
}

}  // namespace
}  // namespace game::storytest
