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
#include <vector>

namespace game::storytest {
namespace {

// The game as its binary runs it: the airship field from its row in the
// location list, the bubble, the seven parts dragged home, a hint, the closing
// dialog and the flight, then the map with the location watched.
TEST(AirshipFieldScriptTest, TheAirshipIsAssembledByDragsAndFliesOffToTheMap) {
    ResetStatics();
    testsupport::TempDir data;
    const std::filesystem::path gameDir = data.path() / "game";
    std::filesystem::create_directories(gameDir);
    PlaceSave(gameDir, "story_airship_field.json");
    std::string script = ReadAll(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "scripts" /
                                 "airship_field.txt");
    // Screenshots go to the temporary folder (or LANTERNHALL_SHOTS to look at them).
    const char* keep = std::getenv("LANTERNHALL_SHOTS");
    const std::filesystem::path shots = keep != nullptr ? keep : data.path();
    const std::vector<std::string> names = {"airship_field_bubble.png", "airship_field_assembly.png",
                                            "airship_field_lit.png", "airship_field_flight.png"};
    for (const std::string& name : names) {
        const std::string relative = "screenshot " + name;
        ASSERT_NE(script.find(relative), std::string::npos) << name;
        script.replace(script.find(relative), relative.size(),
                       "screenshot " + (shots / name).string());
    }
    const std::filesystem::path scriptFile = data.path() / "airship_field.txt";
    WriteAll(scriptFile, script);

    app::AppOptions options;
    app::ParseResult parsed =
        app::ParseOptions({"--headless", "--size", "1280x720", "--data-dir", gameDir.string(),
                           "--script", scriptFile.string(), "--log-level", "warn"},
                          options);
    ASSERT_EQ(parsed.status, app::ParseResult::Status::Run) << parsed.message;
    EXPECT_EQ(app::RunApp(options), 0);

    for (const std::string& name : names) {
        engine::ReadResult png = engine::FileUtil::ReadBytes(shots / name);
        ASSERT_TRUE(png.ok) << name;
        auto image = engine::Png::Decode(png.bytes);
        ASSERT_TRUE(image.has_value()) << name;
        EXPECT_EQ(image->width, 1280);
    }
    SaveFile::ReadResult save = SaveFile::Read(gameDir / std::string(PlayerManager::SaveFileName));
    ASSERT_TRUE(save.Ok());
    ASSERT_TRUE(save.data.watchedCutscenes.has_value());
    const auto& ids = save.data.watchedCutscenes->ids;
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "airship_field"), 1);
    ResetStatics();
}

}  // namespace
}  // namespace game::storytest
