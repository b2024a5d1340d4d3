/*
 * Loads saves that stop at different migration numbers and checks what the player and the file
 * hold afterwards. A test that needs an old save builds GameRun with false, writes the fixture to
 * the save path, calls Init to load it and then ContentArrives, which sets the waiting migrations
 * going. Results are read from the player in memory and, in several tests, also from the save on
 * disk, so a change that reached only one of the two shows. Tests built on a plain GameRun start
 * from a new game instead.
 */
#include "tests/game/save/SaveTestWorld.h"

#include "game/save/Patch_0001.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using savetest::GameRun;
using R = Config::Resources;

TEST(SaveMigrations, PatchZeroRunsAllFourAfterTheFirstContent) {
    GameRun run(false);
    savetest::WriteSave(run.savePath(), savetest::FromJsonFile("patch0_all_migrations.json"));
    run.Init();
    PlayerManager* p = run.player;
    // Init only loads: number and level are still the stored ones until content arrives.
    EXPECT_EQ(p->Patch(), 0);
    EXPECT_EQ(p->PlayerLevel(), 3);
    run.ContentArrives();
    // Thresholds 0, 10, 25, 50 and PRESTIGE 50: level 4.
    EXPECT_EQ(p->PlayerLevel(), 4);
    EXPECT_FALSE(p->IsSectorUnlocked("orvo", "sector_16"));
    EXPECT_EQ(p->GetResource(R::SECTOR_CURRENCY), 2 + 7);
    EXPECT_TRUE(
        p->Inventory().IsItemInInventory("orvo", "sector_31", "summer_fair", "Crest", false));
    EXPECT_EQ(p->Patch(), 4);

    SaveData saved = savetest::ReadSave(run.savePath());
    EXPECT_EQ(saved.playerInfo->patch, 4);
    // Asserted, because the lines below index entry 1 and would read past the end of a shorter
    // list.
    ASSERT_EQ(saved.inventoryData.size(), 2u);
    EXPECT_EQ(saved.inventoryData[1].locationId, "summer_fair");
    EXPECT_EQ(saved.inventoryData[1].items, std::vector<std::string>{"Crest"});

    // A second content of the same run does not run them again.
    p->SetPatch(0);
    // With the number set back to 0, a second pass would raise it to 4 again, so the 0 that
    // remains shows that nothing ran.
    run.ContentArrives();
    EXPECT_EQ(p->Patch(), 0);
}

TEST(SaveMigrations, WithoutContentNoneRunsAndTheStoredNumberWaits) {
    GameRun run(false);
    savetest::WriteSave(run.savePath(), savetest::FromJsonFile("patch0_all_migrations.json"));
    run.Init();
    // Calling the patch manager without content must not raise the number: a raised number would
    // make the later arrival skip these migrations.
    run.patches->Init();
    EXPECT_EQ(run.player->Patch(), 0);
    EXPECT_TRUE(run.player->IsSectorUnlocked("orvo", "sector_16"));
    EXPECT_EQ(run.player->GetResource(R::SECTOR_CURRENCY), 2);
    EXPECT_EQ(savetest::ReadSave(run.savePath()).playerInfo->patch, 0);
    // The content's arrival runs them for real.
    run.ContentArrives();
    EXPECT_EQ(run.player->Patch(), 4);
    EXPECT_EQ(run.player->GetResource(R::SECTOR_CURRENCY), 2 + 7);
}

TEST(SaveMigrations, PatchTwoRunsOnlyThreeAndFour) {
    GameRun run(false);
    savetest::WriteSave(run.savePath(), savetest::FromJsonFile("patch2_level6_tutorial_open.json"));
    run.Init();
    run.ContentArrives();
    EXPECT_EQ(run.player->Patch(), 4);
    // Migration 1 would have made PRESTIGE 80 level 4.
    EXPECT_EQ(run.player->PlayerLevel(), 6);
    // Total 200 equals the second threshold: no Crest.
    EXPECT_FALSE(run.player->Inventory().IsItemInInventory("orvo", "sector_31", "summer_fair",
                                                           "Crest", true));
}

// The fixture leaves a visible mark for each migration: 1 sets the level from
// PRESTIGE 50 (3 becomes 4), 2 locks "sector_16" and refunds 7, 3 gives "Crest".
// A migration at or below the stored number never runs again.
TEST(SaveMigrations, OnlyTheMigrationsAboveTheStoredNumberRun) {
    // The bounds take in LATEST_PATCH, so the last pass covers a save with nothing left to run.
    // For stored = 2 the level stays 3, sector_16 stays unlocked, the currency stays 2 and the
    // Crest is given, because 2 < 3.
    for (int32_t stored = 0; stored <= PatchManager::LATEST_PATCH; ++stored) {
        SCOPED_TRACE(stored);
        GameRun run(false);
        SaveData save = savetest::FromJsonFile("patch0_all_migrations.json");
        save.playerInfo->patch = stored;
        savetest::WriteSave(run.savePath(), save);
        run.Init();
        run.ContentArrives();
        PlayerManager* p = run.player;
        EXPECT_EQ(p->Patch(), PatchManager::LATEST_PATCH);
        EXPECT_EQ(p->PlayerLevel(), stored < 1 ? 4 : 3);
        EXPECT_EQ(p->IsSectorUnlocked("orvo", "sector_16"), stored >= 2);
        EXPECT_EQ(p->GetResource(R::SECTOR_CURRENCY), stored < 2 ? 2 + 7 : 2);
        EXPECT_EQ(
            p->Inventory().IsItemInInventory("orvo", "sector_31", "summer_fair", "Crest", false),
            stored < 3);
        EXPECT_EQ(savetest::ReadSave(run.savePath()).playerInfo->patch, PatchManager::LATEST_PATCH);
    }
}

TEST(SaveMigrations, LevelFromPrestige) {
    GameRun run;
    run.ContentArrives();
    // A threshold counts once it is reached: 9 is still level 1 and 10 is level 2. Past the last
    // threshold the level stays at 4.
    for (auto [prestige, level] : {std::pair{0, 1}, {9, 1}, {10, 2}, {30, 3}, {50, 4}, {80, 4}}) {
        run.player->SetResource(R::PRESTIGE, prestige, false, false);
        // Called directly, because a new game already has the newest number and the arrival of
        // content would not run it.
        Patch_0001::Apply();
        EXPECT_EQ(run.player->PlayerLevel(), level) << prestige;
    }
}

TEST(SaveMigrations, SectorSixteenNeverUnlockedChangesOnlyTheNumber) {
    GameRun run;
    run.ContentArrives();
    // Only the difference matters, so the new game's own amount is taken as the base.
    int32_t before = run.player->GetResource(R::SECTOR_CURRENCY);
    run.player->SetPatch(1);
    run.patches->ApplyPatch(2);
    EXPECT_EQ(run.player->GetResource(R::SECTOR_CURRENCY), before);
    EXPECT_EQ(run.player->Patch(), 2);
    EXPECT_EQ(savetest::ReadSave(run.savePath()).playerInfo->patch, 2);
}

TEST(SaveMigrations, NewGameStartsAtTheNewestNumber) {
    GameRun run;
    // Read before the content arrives, so a migration run by mistake on a new game would show as a
    // changed level.
    int32_t level = run.player->PlayerLevel();
    run.ContentArrives();
    EXPECT_EQ(run.player->Patch(), PatchManager::LATEST_PATCH);
    EXPECT_EQ(run.player->PlayerLevel(), level);
}

}  // namespace
}  // namespace game
