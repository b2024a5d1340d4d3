#include "app/App.h"
#include "app/AppOptions.h"
#include "engine/io/FileUtil.h"
#include "engine/io/Png.h"
#include "tests/game/hidden_object/HoPlayHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// The summary as the binary plays it: from the map to the summary of the
// start location, then back to the map, or once more.
namespace game {
namespace {

using namespace hoplay;

int RunScript(const std::filesystem::path& folder, const std::filesystem::path& script) {
    app::AppOptions options;
    app::ParseResult parsed =
        app::ParseOptions({"--headless", "--size", "1280x720", "--data-dir", folder.string(),
                           "--script", script.string(), "--log-level", "warn"},
                          options);
    EXPECT_EQ(parsed.status, app::ParseResult::Status::Run) << parsed.message;
    return app::RunApp(options);
}

TEST(HoSummaryScriptTest, TheSummaryIsSkippedWithATapAndTheMapComesBack) {
    ResetStatics();
    testsupport::TempDir data;
    std::string script = ReadAll(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "scripts" /
                                 "ho_summary_back_to_map.txt");
    std::vector<std::filesystem::path> shots;
    for (const std::string name : {"summary_sequence.png", "summary_final.png"}) {
        const std::string relative = "screenshot " + name;
        ASSERT_NE(script.find(relative), std::string::npos);
        shots.push_back(data.path() / name);
        script.replace(script.find(relative), relative.size(), "screenshot " + shots.back().string());
    }
    const std::filesystem::path scriptFile = data.path() / "script.txt";
    WriteAll(scriptFile, script);
    const std::filesystem::path folder = data.path() / "game";
    ASSERT_EQ(RunScript(folder, scriptFile), 0);
    for (const auto& shot : shots) {
        engine::ReadResult png = engine::FileUtil::ReadBytes(shot);
        ASSERT_TRUE(png.ok) << shot;
        auto image = engine::Png::Decode(png.bytes);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->width, 1280);
    }
    // One play paid; its score is saved.
    const SaveData saved = ReadSaveOf(folder);
    EXPECT_EQ(SavedResource(saved, Config::Resources::ENERGY), Config::START_ENERGY - 10);
    ASSERT_NE(SavedLocation(saved, "lucys_trunk"), nullptr);
    EXPECT_GT(SavedLocation(saved, "lucys_trunk")->score, 1000);
    ResetStatics();
}

TEST(HoSummaryScriptTest, PlayAgainPaysTheSecondPlayAndLoadsTheSceneAnew) {
    ResetStatics();
    testsupport::TempDir data;
    const std::filesystem::path folder = data.path() / "game";
    ASSERT_EQ(RunScript(folder, std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "scripts" /
                                    "ho_summary_play_again.txt"),
              0);
    const SaveData saved = ReadSaveOf(folder);
    EXPECT_EQ(SavedResource(saved, Config::Resources::ENERGY), Config::START_ENERGY - 20);
    ResetStatics();
}

}  // namespace
}  // namespace game
