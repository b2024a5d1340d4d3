#include "tests/game/save/SaveTestWorld.h"

#include "engine/io/AtomicFile.h"

#include <gtest/gtest.h>

#include <climits>

namespace game {
namespace {

using savetest::GameRun;
using R = Config::Resources;
namespace fs = std::filesystem;

fs::path Fixture(const std::string& name) {
    return fs::path(LANTERNHALL_TEST_DATA_DIR) / "save" / name;
}

std::string Bytes(const fs::path& p) {
    return engine::FileUtil::ReadBytes(p).Text();
}

std::vector<fs::path> AsideCopies(const fs::path& folder, const std::string& of) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        std::string name = e.path().filename().string();
        if (name.rfind(of + ".corrupt-", 0) == 0) {
            out.push_back(e.path());
        }
    }
    return out;
}

// 100,000 nested arrays inside a save, a settings file and a restored save: each
// would overflow the stack of a reader that recurses per level.
TEST(HostileSave, DeeplyNestedSaveTakesTheCorruptPath) {
    GameRun run(false);
    fs::copy_file(Fixture("deep_nested_save.dat"), run.savePath());
    run.Init();
    // Kept aside byte for byte, a new game in its place; every later start loads that.
    std::vector<fs::path> aside =
        AsideCopies(run.dataDir(), std::string(PlayerManager::SaveFileName));
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Bytes(aside[0]), Bytes(Fixture("deep_nested_save.dat")));
    EXPECT_NE(run.player->PlayerId(), "deep-device");
    EXPECT_EQ(run.player->GetResource(R::ENERGY), Config::START_ENERGY);
    run.Restart();
    EXPECT_EQ(AsideCopies(run.dataDir(), std::string(PlayerManager::SaveFileName)).size(), 1u);
    EXPECT_TRUE(savetest::ReadSave(run.savePath()).playerInfo.has_value());
}

TEST(HostileSave, DeeplyNestedSettingsFileIsKeptAsideForTheDefaults) {
    GameRun run(false);
    const fs::path settings = run.dataDir() / std::string(PlayerGamePrefs::PlayerGamePrefsFileName);
    fs::copy_file(Fixture("deep_nested_settings.dat"), settings);
    run.Init();
    std::vector<fs::path> aside =
        AsideCopies(run.dataDir(), std::string(PlayerGamePrefs::PlayerGamePrefsFileName));
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(Bytes(aside[0]), Bytes(Fixture("deep_nested_settings.dat")));
    // The file's 0.25 was never read: the defaults, written afresh.
    EXPECT_FLOAT_EQ(run.player->GetPlayerGamePrefs()->Data().MusicVolume, 0.5f);
    // The new file reads back without going aside again.
    PlayerGamePrefs reread(run.dataDir());
    reread.Load();
    EXPECT_EQ(
        AsideCopies(run.dataDir(), std::string(PlayerGamePrefs::PlayerGamePrefsFileName)).size(),
        1u);
}

TEST(HostileSave, DeeplyNestedRestoreIsRefusedAndTheSaveStays) {
    GameRun run;
    run.player->AddResource(R::WOOD, 3);
    const std::string before = Bytes(run.savePath());
    EXPECT_FALSE(run.player->SaveDataFromServer(Bytes(Fixture("deep_nested_restore.json"))));
    EXPECT_EQ(Bytes(run.savePath()), before);
    SaveData out;
    std::string error;
    EXPECT_FALSE(
        SaveFile::FromRestoredJsonText(Bytes(Fixture("deep_nested_restore.json")), out, error));
    EXPECT_NE(error.find("nested"), std::string::npos) << error;
}

// A save that is there but cannot be opened (as after a run as another user, or
// on a failing card). Tests run as root, where file modes deny nothing, so a
// folder takes the file's place: opening it for reading fails the same way.
TEST(HostileSave, UnreadableSaveIsNeitherMovedNorReplacedAndNothingIsWritten) {
    GameRun run(false);
    fs::create_directories(run.savePath());
    std::ofstream(run.savePath() / "inside") << "the player's data";
    run.prefs().SetString(NewTutorialManager::TutorialKey, R"({"ids":["step1"]})");
    run.Init();

    EXPECT_TRUE(run.player->IsSaveUnreadable());
    EXPECT_FALSE(run.player->SaveProblem().empty());
    EXPECT_TRUE(run.player->DisableSave());
    EXPECT_TRUE(fs::is_directory(run.savePath())) << "left where it was";
    EXPECT_EQ(Bytes(run.savePath() / "inside"), "the player's data");
    EXPECT_TRUE(AsideCopies(run.dataDir(), std::string(PlayerManager::SaveFileName)).empty());
    // No new game: no starting resources, no tutorial reset, no save or temp file.
    EXPECT_EQ(run.player->GetResource(R::ENERGY), 0);
    EXPECT_TRUE(run.prefs().HasKey(NewTutorialManager::TutorialKey));
    run.player->AddResource(R::WOOD, 1);
    run.game->Pause();
    EXPECT_FALSE(fs::exists(run.player->TempSaveDataFilePath()));
    EXPECT_TRUE(fs::is_directory(run.savePath()));
}

TEST(HostileSave, UnreadableSettingsFileGivesDefaultsAndIsNotWrittenOver) {
    GameRun run(false);
    const fs::path settings = run.dataDir() / std::string(PlayerGamePrefs::PlayerGamePrefsFileName);
    fs::create_directories(settings);
    run.Init();
    EXPECT_FALSE(run.player->IsSaveUnreadable()) << "the save itself is fine (a new game)";
    EXPECT_FLOAT_EQ(run.player->GetPlayerGamePrefs()->Data().MusicVolume, 0.5f);
    EXPECT_FALSE(run.player->GetPlayerGamePrefs()->Save());
    run.player->AddResource(R::WOOD, 1);
    EXPECT_TRUE(fs::is_directory(settings));
    EXPECT_TRUE(
        AsideCopies(run.dataDir(), std::string(PlayerGamePrefs::PlayerGamePrefsFileName)).empty());
}

TEST(HostileSave, NumbersAtTheEdgeOfTheirTypeNeverOverflow) {
    // Under the sanitizers a signed overflow stops the test; the old migration
    // loop also took seconds counting up from INT_MIN.
    GameRun run(false);
    savetest::WriteSave(run.savePath(), savetest::FromJsonFile("overflowing_numbers.json"));
    run.Init();
    PlayerManager* p = run.player;
    ASSERT_EQ(p->Patch(), INT_MAX);
    run.ContentArrives();
    EXPECT_EQ(p->Patch(), INT_MAX) << "nothing newer to run";

    p->StartUpgradeSector("orvo", "sector_46");  // no next level: refused, not wrapped
    EXPECT_TRUE(p->GetSectorData("orvo", "sector_46")->endUpgradeTime.empty());
    p->ModifySpeedUpUpgradeCounter("orvo", "sector_46");
    EXPECT_EQ(p->GetSectorData("orvo", "sector_46")->speedUpUpgradeCounter, INT_MAX);
    p->FinishUpgradeSector("orvo", "sector_46");
    EXPECT_EQ(p->GetSectorData("orvo", "sector_46")->upgradeLevel, INT_MAX);
    // Stars at the top of their range against the rating's interval.
    EXPECT_TRUE(p->CheckIfCanShowRatingWindow());
    EXPECT_EQ(p->NextStarsRating(), INT_MAX);
    p->SaveData();
    EXPECT_EQ(savetest::ReadSave(run.savePath()).playerInfo->patch, INT_MAX);
}

TEST(HostileSave, ANegativeMigrationNumberRunsEveryMigrationOnce) {
    GameRun run(false);
    savetest::WriteSave(run.savePath(), savetest::FromJsonFile("negative_patch.json"));
    run.Init();
    ASSERT_EQ(run.player->Patch(), INT_MIN);
    run.ContentArrives();
    EXPECT_EQ(run.player->Patch(), PatchManager::LATEST_PATCH);
    // Migration 1 ran: the level follows the prestige (50 of thresholds 0, 10, 25, 50).
    EXPECT_EQ(run.player->PlayerLevel(), 4);
    EXPECT_EQ(savetest::ReadSave(run.savePath()).playerInfo->patch, PatchManager::LATEST_PATCH);
}

}  // namespace
}  // namespace game
