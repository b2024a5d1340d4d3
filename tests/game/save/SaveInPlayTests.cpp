#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Button.h"
#include "game/content/ContentManager.h"
#include "game/core/GameManager.h"
#include "game/save/PCSettings.h"
#include "game/save/PlayerManager.h"
#include "game/save/SaveFile.h"
#include "game/ui/GameSaveErrorPanel.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowsCreator.h"
#include "tests/game/save/SaveTestWorld.h"
#include "tests/support/StartupHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game {
namespace {

using namespace startup_test;
using R = Config::Resources;

class SaveInPlayTest : public ::testing::Test {
protected:
    void SetUp() override { ResetStatics(); }
    void TearDown() override {
        engine::AtomicFile::InjectFailure(engine::AtomicFile::Step::None);
        game.reset();
        ResetStatics();
    }
    void Start() {
        game.reset();
        ResetStatics();
        game = Boot(LANTERNHALL_DEFAULT_CONTENT_URL, data.path());
    }
    std::filesystem::path SavePath() const {
        return data.path() / std::string(PlayerManager::SaveFileName);
    }
    int Count(const std::string& service, const std::string& event) const {
        auto events = LoggedEvents(data.path(), service);
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    testsupport::TempDir data;
    std::unique_ptr<testsupport::TestGame> game;
};

TEST_F(SaveInPlayTest, AnOldSaveMigratesAgainstTheSampleContentOnItsFirstStart) {
    savetest::WriteSave(SavePath(), savetest::FromJsonFile("old_save_sample_content.json"));
    Start();
    ASSERT_TRUE(RunToMap(*game));
    PlayerManager* p = GameManager::PlayerManager.Get();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(GameManager::ContentManager->GetMap("orvo"), nullptr);

    // The sample's prestige thresholds are 0, 10, 25, 35, 40 and 50: PRESTIGE 30 is level 3.
    EXPECT_EQ(p->PlayerLevel(), 3);
    // The mill's sector is given back with the 150 sector currency it cost.
    EXPECT_FALSE(p->IsSectorUnlocked("orvo", "sector_16"));
    EXPECT_EQ(p->GetResource(R::SECTOR_CURRENCY), 5 + 150);
    // One point over the fair's second star threshold (2600) earns its Crest.
    EXPECT_TRUE(
        p->Inventory().IsItemInInventory("orvo", "sector_31", "summer_fair", "Crest", false));
    EXPECT_EQ(p->Patch(), 4);
    // The rest of the progress is as it was.
    EXPECT_EQ(p->GetTotalScore("orvo", "sector_46", "lucys_trunk"), 2500);
    EXPECT_EQ(p->GetResource(R::MAIN_CURRENCY), 1200);

    // All of it is on disk, with the newest number.
    SaveData saved = savetest::ReadSave(SavePath());
    EXPECT_EQ(saved.playerInfo->patch, 4);
    EXPECT_EQ(saved.playerInfo->playerLevel, 3);
    ASSERT_TRUE(saved.mapData.has_value());
    for (const auto& map : saved.mapData->mapDataList) {
        for (const auto& sector : map.sectorData) {
            EXPECT_NE(sector.sectorId, "sector_16");
        }
    }

    // The next start runs nothing again.
    Start();
    ASSERT_TRUE(RunToMap(*game));
    EXPECT_EQ(GameManager::PlayerManager->GetResource(R::SECTOR_CURRENCY), 155);
    EXPECT_EQ(GameManager::PlayerManager->PlayerLevel(), 3);
}

TEST_F(SaveInPlayTest, TheUnlockTestReadsThePlayersOwnStateInPlay) {
    savetest::WriteSave(SavePath(), savetest::FromJsonFile("old_save_sample_content.json"));
    Start();
    ASSERT_TRUE(RunToMap(*game));
    ContentManager* content = GameManager::ContentManager.Get();
    PlayerManager* p = GameManager::PlayerManager.Get();
    // The tower wants PRESTIGE 25 and the letter found in Lucy's trunk: both are there.
    EXPECT_TRUE(content->IsLocationUnlocked("orvo", "sector_46", "railway_tower_2"));
    // The fair wants PRESTIGE 10 and the watched tower.
    EXPECT_TRUE(content->IsLocationUnlocked("orvo", "sector_31", "summer_fair"));
    // Henry's house and the harbour want PRESTIGE 35; the player has 30, then earns some.
    EXPECT_FALSE(content->IsLocationUnlocked("orvo", "sector_46", "henrys_house"));
    EXPECT_FALSE(content->IsLocationUnlocked("orvo", "sector_3", "old_harbour"));
    p->AddResource(R::PRESTIGE, 5);
    EXPECT_TRUE(content->IsLocationUnlocked("orvo", "sector_46", "henrys_house"));
    EXPECT_TRUE(content->IsLocationUnlocked("orvo", "sector_3", "old_harbour"));
    p->AddResource(R::PRESTIGE, -10);
    EXPECT_FALSE(content->IsLocationUnlocked("orvo", "sector_46", "henrys_house"));
    p->Inventory().RemoveFromInventory("orvo", "sector_46", "lucys_trunk", "old_letter");
    EXPECT_FALSE(content->IsLocationUnlocked("orvo", "sector_46", "railway_tower_2"));
}

TEST_F(SaveInPlayTest, AFailedSaveOnTheMapShowsTheErrorPanelOncePerMinute) {
    Start();
    ASSERT_TRUE(RunToMap(*game));
    PlayerManager* p = GameManager::PlayerManager.Get();
    UIController* ui = GameManager::UIController.Get();
    ASSERT_NE(ui, nullptr);
    GameSaveErrorPanel* panel = ui->windowsCreator->GameSaveErrorPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsShown());
    auto failSave = [&] {
        engine::AtomicFile::InjectFailure(engine::AtomicFile::Step::Write);
        p->AddResource(R::WOOD, 1);
        engine::AtomicFile::InjectFailure(engine::AtomicFile::Step::None);
    };

    // Not in the first minute of the run; the report goes out all the same.
    ASSERT_LT(engine::Time::time(), GameSaveErrorPanel::DELAY);
    failSave();
    EXPECT_FALSE(panel->IsShown());
    // The change is saved by the player's record and again by the safe that counts it.
    const int perChange = Count("engine_analytics", "save_error");
    EXPECT_GE(perChange, 1);

    game->StepSeconds(GameSaveErrorPanel::DELAY);
    failSave();
    EXPECT_TRUE(panel->IsShown());
    EXPECT_TRUE(panel->gameObject()->activeInHierarchy());
    EXPECT_EQ(Count("engine_analytics", "save_error"), 2 * perChange);
    EXPECT_EQ(Count("app_analytics", "save_error"), 2 * perChange);
    EXPECT_EQ(Count("game_analytics", "save_error"), 2 * perChange);
    // The previous save is still there and whole.
    EXPECT_TRUE(SaveFile::Read(SavePath()).Ok());

    // Closed by its button, it stays away for a minute of failures.
    engine::Button* ok = nullptr;
    for (auto* b : panel->gameObject()->GetComponentsInChildren<engine::Button>(true)) {
        ok = b->gameObject()->name() == "OkButton" ? b : ok;
    }
    ASSERT_NE(ok, nullptr);
    ok->onClick.Dispatch();
    EXPECT_FALSE(panel->IsShown());
    game->StepSeconds(GameSaveErrorPanel::DELAY - 5);
    failSave();
    EXPECT_FALSE(panel->IsShown());
    game->StepSeconds(6);
    failSave();
    EXPECT_TRUE(panel->IsShown());

    // A save that works shows nothing new and the game goes on.
    ok->onClick.Dispatch();
    game->StepSeconds(GameSaveErrorPanel::DELAY + 1);
    p->AddResource(R::WOOD, 1);
    EXPECT_FALSE(panel->IsShown());
}

TEST_F(SaveInPlayTest, TheDesktopSettingsAreReadAtStartUp) {
    Start();
    ASSERT_TRUE(Until(
        *game, [] { return GameManager::PlayerManager.Get() != nullptr; }, 600, "the services"));
    // A first start stores full screen on.
    EXPECT_TRUE(PCSettings::IsInited());
    EXPECT_TRUE(PCSettings::IsFullscreen());
    EXPECT_EQ(game->io().prefs().GetString(PCSettings::PC_SETTINGS), R"({"Fullscreen":true})");

    // The player's choice is what the next start reads.
    PCSettings::SetFullscreen(false);
    Start();
    EXPECT_FALSE(PCSettings::IsFullscreen());
    EXPECT_EQ(game->io().prefs().GetString(PCSettings::PC_SETTINGS), R"({"Fullscreen":false})");

    // An unreadable record starts with the default and is stored again.
    game->io().prefs().SetString(PCSettings::PC_SETTINGS, "{broken");
    game->io().prefs().Save();
    Start();
    EXPECT_TRUE(PCSettings::IsFullscreen());
    EXPECT_EQ(game->io().prefs().GetString(PCSettings::PC_SETTINGS), R"({"Fullscreen":true})");
}

TEST_F(SaveInPlayTest, ThePlayerStatesReportsReachTheAnalyticsLogInPlay) {
    Start();
    ASSERT_TRUE(RunToMap(*game));
    // The new game's first sector and location, reported while the game starts.
    EXPECT_EQ(Count("engine_analytics", "unlock_sector"), 1);
    EXPECT_EQ(Count("engine_analytics", "unlock_location"), 1);

    PlayerManager* p = GameManager::PlayerManager.Get();
    p->AddResource(R::ENERGY, 9 - p->GetResource(R::ENERGY));
    p->UnlockSector("orvo", "sector_3");
    p->UnlockLocation("orvo", "sector_3", "old_harbour");
    p->FinishUpgradeSector("orvo", "sector_3");
    for (const char* service : {"engine_analytics", "app_analytics", "game_analytics"}) {
        EXPECT_EQ(Count(service, "no_energy"), 1) << service;
        EXPECT_GE(Count(service, "unlock_sector"), 1) << service;
        EXPECT_GE(Count(service, "unlock_location"), 1) << service;
        EXPECT_EQ(Count(service, "upgrade_sector"), 1) << service;
    }
    p->AddResource(R::MAIN_CURRENCY, 25);
    EXPECT_EQ(Count("game_analytics", "currency_accrual"), 1);
}

}  // namespace
}  // namespace game
