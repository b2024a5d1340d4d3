#include "tests/game/flying/FlyingHarness.h"
#include "tests/support/PlayScript.h"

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
    const testsupport::ScriptRun run =
        // The kite starts at a random point of its path: a fixed seed keeps its
        // bubble where the screenshots expect it.
        testsupport::PlayScript(data.path(), "flying_object_kite.txt",
                                {"hangar.png", "kite_deployed.png", "kite_collected.png"},
                                {"--seed", "1"});
    EXPECT_EQ(run.exitCode, 0);
    const std::filesystem::path& dataDir = run.dataDir;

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
        EXPECT_EQ(Count(Reports(dataDir, service), "flying_object_bought:kite_red"), 1) << service;
    }
    for (const std::filesystem::path& shot : run.shots) {
        testsupport::ExpectScreenshot(shot);
    }
}

}  // namespace
}  // namespace game
