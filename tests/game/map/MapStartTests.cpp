#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/map/MapCamera.h"
#include "game/progression/challenges/ui/ChallengeWindow.h"
#include "game/save/PlayerManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "tests/game/map/MapHarness.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace maptest;

// Loads the map afresh, as every return from another scene does.
void ReturnToMap(testsupport::TestGame& game) {
    MapController* old = Map();
    old->ReloadMap();
    ASSERT_TRUE(Until(
        game, [&] { return Map() != nullptr && Map() != old && Map()->startedUp(); }, 600,
        "the map again"));
}

TEST(MapStartTest, TheMapStartsItsMusicAndReloadsOnceForALanguage) {
    testsupport::TempDir data;
    auto game = BootToMap(data.path());
    EXPECT_GE(MapMusicStarts(), 1);
    // A fresh game asks for the tutorial's skip window, and for nothing else.
    ASSERT_EQ(GameManager::WindowManager->Count(), 1u);
    EXPECT_NE(GameManager::WindowManager->GetLastWindowName().find("SkipTutorial"),
              std::string::npos);

    MapController* first = Map();
    engine::AudioSystem::Current().nullBackend()->ClearLog();
    first->ReloadMap();
    first->ReloadMap();
    EXPECT_EQ(GameManager::WindowManager->Count(), 0u);
    ASSERT_TRUE(Until(
        *game, [&] { return Map() != nullptr && Map() != first && Map()->startedUp(); }, 600,
        "the reloaded map"));
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<MapController>().size(), 1u);
    EXPECT_EQ(GameManager::WindowManager->Count(), 1u);
    EXPECT_EQ(MapMusicStarts(), 1);
    game.reset();
    ResetStatics();
}

TEST(MapStartTest, RequestsLeftByTheLastSceneAreActedOnOnce) {
    testsupport::TempDir data;
    auto game = BootToMap(data.path(), "map_progress.json");

    GameManager::OpenChangingWindowOnLastSector = true;
    ReturnToMap(*game);
    EXPECT_TRUE(GameManager::UIController->IsWindowStacked(WindowType::ChangingWindow));
    EXPECT_FALSE(GameManager::OpenChangingWindowOnLastSector);

    GameManager::OpenChallengeWindow = 0;  // the main challenge
    using Type = ChallengeManager::ChallengeType;
    ChallengeWindow::ChallengeType = Type::NONE;
    ReturnToMap(*game);
    game->StepSeconds(0.8);
    EXPECT_EQ(ChallengeWindow::ChallengeType, Type::NONE) << "not before its delay";
    EXPECT_EQ(GameManager::OpenChallengeWindow, 0);
    game->StepSeconds(0.4);
    EXPECT_EQ(ChallengeWindow::ChallengeType, Type::MAIN) << "shown for the main challenge";
    EXPECT_EQ(GameManager::OpenChallengeWindow, 2);
    ChallengeWindow::ChallengeType = Type::NONE;
    ReturnToMap(*game);
    game->StepSeconds(1.5);
    EXPECT_EQ(ChallengeWindow::ChallengeType, Type::NONE) << "acted on once";
    game.reset();
    ResetStatics();
}

TEST(MapStartTest, PromotionsShowOncePerRunOrAfterEnoughScenes) {
    testsupport::TempDir data;
    auto game = BootToMap(data.path(), "map_progress.json");
    // Too few stars for the promotions (they wait for 6); 4 scenes played reach the count.
    PlayerManager* player = GameManager::PlayerManager.Get();
    ASSERT_LT(player->GetAllStars("orvo"), 6);
    EXPECT_FALSE(GameManager::ShowPromotions);
    GameManager::LocationsPlayedCounter = 4;
    ReturnToMap(*game);
    EXPECT_EQ(GameManager::LocationsPlayedCounter, 0);
    EXPECT_FALSE(GameManager::ShowPromotions);

    // Five stars in the trunk and two in the greenhouse.
    player->AddScore("orvo", "sector_46", "lucys_trunk", 7000);
    player->AddScore("orvo", "sector_46", "greenhouse", 2000);
    ASSERT_GE(player->GetAllStars("orvo"), 6);
    GameManager::LocationsPlayedCounter = 2;
    ReturnToMap(*game);
    EXPECT_TRUE(GameManager::ShowPromotions);
    EXPECT_EQ(GameManager::LocationsPlayedCounter, 2);
    // The once-per-run flag is spent; the scene count alone brings them back.
    GameManager::LocationsPlayedCounter = 3;
    ReturnToMap(*game);
    EXPECT_EQ(GameManager::LocationsPlayedCounter, 3);
    game.reset();
    ResetStatics();
}

TEST(MapStartTest, LoopedModesPutTheModesOfReachedLocationsFirst) {
    testsupport::TempDir data;
    auto game = BootToMap(data.path(), "map_progress.json");
    PlayerManager* player = GameManager::PlayerManager.Get();
    // The start modes WORDS, IMAGES, SHAPES, ANAGRAM, WORDS_WITHOUT_LETTERS and
    // PROMPT; 12 prestige reach none of the locations that bring a mode:
    // "market_square" (25), "henrys_house" and "old_harbour" (35),
    // "clock_tower" (50), "summer_fair" (10 and the railway story).
    const std::vector<int32_t> start = {0, 1, 2, 3, 12, 7};
    EXPECT_EQ(GameManager::LoopedHoModes, start);
    auto with = [&](std::vector<int32_t> first) {
        first.insert(first.end(), start.begin(), start.end());
        return first;
    };

    GameManager::CurrentLoopedHoModeIndex = 5;
    player->AddResource(Config::Resources::PRESTIGE, 23);  // 35
    // Later entries of the map's list come first.
    EXPECT_EQ(GameManager::LoopedHoModes, with({6, 4, 8}));
    EXPECT_EQ(GameManager::CurrentLoopedHoModeIndex, 0);

    player->AddWatchedCutscene("railway_tower_2");
    player->AddResource(Config::Resources::PRESTIGE, 1);
    EXPECT_EQ(GameManager::LoopedHoModes, with({6, 4, 13, 8}));
    player->AddResource(Config::Resources::PRESTIGE, 14);  // 50
    EXPECT_EQ(GameManager::LoopedHoModes, with({6, 5, 4, 13, 8}));
    // Another resource leaves the rotation alone.
    GameManager::LoopedHoModes.clear();
    player->AddResource(Config::Resources::MAIN_CURRENCY, 5);
    EXPECT_TRUE(GameManager::LoopedHoModes.empty());
    game.reset();
    ResetStatics();
}

// The video packs' news opens during the map's start-up and takes its
// backdrop's snapshot then; the start must not turn it back into a blur redone
// every frame (each drawn frame read back and blurred) for its first seconds.
TEST(MapStartTest, AWindowOpenedAtTheStartKeepsItsBackdropSnapshot) {
    testsupport::TempDir data;
    // Boots to a second and a half after the start, inside its blur time.
    auto game = BootToMap(data.path(), "video_packs.json");
    const engine::Camera* camera = Map()->MapCamera()->MainCamera();
    ASSERT_TRUE(
        GameManager::UIController->IsWindowStacked(WindowType::UnlockMainAndSpecialCurrencyWindow));
    EXPECT_TRUE(camera->blur().enabled);
    EXPECT_FALSE(camera->blur().updating);

    // A start with no window arms the updates of a blur still to come.
    while (GameManager::WindowManager->HasWindows()) {
        GameManager::WindowManager->RemoveWindow();
    }
    ReturnToMap(*game);
    ASSERT_FALSE(GameManager::WindowManager->HasWindows());
    camera = Map()->MapCamera()->MainCamera();
    EXPECT_FALSE(camera->blur().enabled);
    EXPECT_TRUE(camera->blur().updating);
    game->StepSeconds(MapController::BlurSnapshotTime + 0.5);
    EXPECT_FALSE(camera->blur().updating);
    game.reset();
    ResetStatics();
}

}  // namespace
}  // namespace game
