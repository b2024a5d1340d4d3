/*
 * Drives the tutorial manager directly in a small save world and checks what it records, when it
 * reports completion and what a restart keeps.
 */
#include "tests/game/save/SaveTestWorld.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// The reports of steps reach the gateway in play (TutorialInPlayTests).
TEST(Tutorial, StepsAreRecordedAndCompletedOnce) {
    savetest::GameRun run;
    NewTutorialManager* t = run.tutorial;
    int completed = 0;
    engine::Subscription s = t->OnTutorialCompleted.Subscribe([&] { ++completed; });

    // The repeated step5 is stored once, and the ids keep the order in which they were completed.
    t->AddCompletedStep("step5");
    t->AddCompletedStep("step5");
    t->AddCompletedStep("step15AndHalf");
    t->AddCompletedStep("bookstrigger");
    EXPECT_EQ(run.prefs().GetString("Tutorial"),
              R"({"ids":["step5","step15AndHalf","bookstrigger"]})");
    EXPECT_FALSE(savetest::ReadSave(run.savePath()).playerInfo->isTutorialCompleted);

    // Step 25 completes the whole tutorial, and its repeat raises no second event. From then on
    // ids that were never recorded, such as mainshoptrigger, count as completed too.
    t->AddCompletedStep("step25");
    t->AddCompletedStep("step25");
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(t->IsTutorialCompleted("mainshoptrigger"));
    EXPECT_TRUE(savetest::ReadSave(run.savePath()).playerInfo->isTutorialCompleted);
}

TEST(Tutorial, SkipAppendsEveryIdAndCompletes) {
    savetest::GameRun run;
    NewTutorialManager* t = run.tutorial;
    int completed = 0;
    engine::Subscription s = t->OnTutorialCompleted.Subscribe([&] { ++completed; });
    t->AddCompletedStep("step1");
    t->AddCompletedStep("step2");
    t->InTutorialMode = true;
    t->SkipTutorial();
    EXPECT_FALSE(t->InTutorialMode);
    EXPECT_EQ(completed, 1);
    // The skip appends all 30 ids without dropping those already there: 2 + 30 = 32.
    EXPECT_EQ(t->completedTutorials().ids.size(), 32u);
    EXPECT_EQ(t->allTutorials().size(), 30u);
    EXPECT_TRUE(t->IsTutorialCompleted("anything"));
    run.Restart();
    EXPECT_TRUE(run.player->IsTutorialCompleted());
}

TEST(Tutorial, RestartMidTutorialStartsAFreshGame) {
    savetest::GameRun run;
    run.tutorial->AddCompletedStep("step7");
    run.player->AddResource(Config::Resources::WOOD, 40);
    run.Restart();
    // The 40 added wood is gone and the starting amount of 2 is back, because progress from an
    // unfinished tutorial is discarded.
    EXPECT_EQ(run.player->GetResource(Config::Resources::WOOD), 2);
    EXPECT_FALSE(run.tutorial->IsTutorialCompleted("step7"));
    EXPECT_FALSE(run.prefs().HasKey("Tutorial"));
}

}  // namespace
}  // namespace game
