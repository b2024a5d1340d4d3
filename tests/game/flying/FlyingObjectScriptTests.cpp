#include "app/App.h"
#include "app/AppOptions.h"
#include "tests/game/flying/FlyingHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace game {
namespace {

using namespace flyingtest;

// The game as its binary runs it: a fresh game buys the red kite in the hangar,
// pays to finish it, deploys it and collects its first reward over the town.
TEST(FlyingObjectScriptTest, AFreshGameFliesTheRedKiteAndCollectsItsReward) {
    ResetStatics();
    testsupport::TempDir data;
    std::string script = ReadAll(std::filesystem::path(LANTERNHALL_TEST_DATA_DIR) / "scripts" /
                                 "flying_object_kite.txt");
    std::vector<std::filesystem::path> shots;
    for (const std::string name : {"hangar.png", "kite_deployed.png", "kite_collected.png"}) {
        const std::string relative = "screenshot " + name;
        ASSERT_NE(script.find(relative), std::string::npos) << name;
        shots.push_back(data.path() / name);
        script.replace(script.find(relative), relative.size(),
                       "screenshot " + shots.back().string());
    }
    const std::filesystem::path scriptFile = data.path() / "flying_object_kite.txt";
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
    ASSERT_TRUE(saved.flyingObjectData.has_value());
    ASSERT_EQ(saved.flyingObjectData->objects.size(), 1u);
    const FlyingObjectData& kite = saved.flyingObjectData->objects[0];
    EXPECT_EQ(kite.id, "kite_red");
    EXPECT_EQ(kite.path, 0);
    EXPECT_TRUE(kite.endBuildingTime.empty());
    EXPECT_FALSE(kite.isNew);
    // Paid for, then its 40 coins collected.
    EXPECT_EQ(SavedResource(saved, R::MAIN_CURRENCY), 2500 - 300 + 40);
    for (const char* service : {"engine_analytics", "app_analytics"}) {
        EXPECT_EQ(Count(Reports(dataDir, service), "flying_object_bought:kite_red"), 1)
            << service;
    }
    for (const auto& shot : shots) {
        EXPECT_TRUE(std::filesystem::exists(shot)) << shot;
    }
}

}  // namespace
}  // namespace game
