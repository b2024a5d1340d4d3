#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "game/save/SaveFile.h"
#include "tests/game/story/StoryHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace game::storytest {
namespace {

// Both visits of the railway tower as the binary plays them, each from the
// same save, each ending in the watched list.
TEST(RailwayTowerScriptTest, BothVisitsPlayToTheMapAndAreWatched) {
    struct Case {
        const char* script;
        const char* shot;
        const char* location;
    };
    for (const Case& k : {Case{"railway_tower_1.txt", "railway_tower_1_dialog.png", "railway_tower_1"},
                          Case{"railway_tower_2.txt", "railway_tower_2_crowbar.png",
                               "railway_tower_2"}}) {
        ResetStatics();
        testsupport::TempDir data;
        const std::filesystem::path gameDir = data.path() / "game";
        std::filesystem::create_directories(gameDir);
        PlaceSave(gameDir, "story_railway_tower.json");
        std::string script =
            ReadAll(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "scripts" / k.script);
        // Screenshots go to the temporary folder (or LANTERNHALL_SHOTS to look at them).
        const char* keep = std::getenv("LANTERNHALL_SHOTS");
        const std::filesystem::path shots = keep != nullptr ? keep : data.path();
        const std::string relative = std::string("screenshot ") + k.shot;
        ASSERT_NE(script.find(relative), std::string::npos) << k.shot;
        script.replace(script.find(relative), relative.size(),
                       "screenshot " + (shots / k.shot).string());
        const std::filesystem::path scriptFile = data.path() / k.script;
        WriteAll(scriptFile, script);

        app::AppOptions options;
        app::ParseResult parsed = app::ParseOptions(
            {"--headless", "--size", "1280x720", "--data-dir", gameDir.string(), "--script",
             scriptFile.string(), "--log-level", "warn"},
            options);
        ASSERT_EQ(parsed.status, app::ParseResult::Status::Run) << parsed.message;
        EXPECT_EQ(app::RunApp(options), 0) << k.script;

        engine::ReadResult png = engine::FileUtil::ReadBytes(shots / k.shot);
        ASSERT_TRUE(png.ok) << k.shot;
        auto image = engine::Png::Decode(png.bytes);
        ASSERT_TRUE(image.has_value()) << k.shot;
        EXPECT_EQ(image->width, 1280);
        SaveFile::ReadResult save =
            SaveFile::Read(gameDir / std::string(PlayerManager::SaveFileName));
        ASSERT_TRUE(save.Ok());
        ASSERT_TRUE(save.data.watchedCutscenes.has_value());
        const auto& ids = save.data.watchedCutscenes->ids;
        EXPECT_EQ(std::count(ids.begin(), ids.end(), k.location), 1) << k.script;
    }
    ResetStatics();
}

}  // namespace
}  // namespace game::storytest
