/*
 * Loads the map scene with real event and window managers and follows the top bar as windows come
 * and go: which counters are visible, whether the settings or the close button shows, and whether
 * the bar itself is hidden. It ends by replacing the map with an empty scene and checking that the
 * shared controller slot is cleared.
 */
#include "game/map/MapScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/Config.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/ui/TopPanelController.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class MapSceneTest : public ::testing::Test {
protected:
    void SetUp() override { GameManager::ResetRunState(); }
    void TearDown() override { GameManager::ResetRunState(); }

    // Scene 9 builds nothing; it gives the test somewhere to go so that the map gets unloaded.
    testsupport::TestGame game{testsupport::TestGame::WithScenes([](engine::SceneManager& s) {
        s.RegisterScene(9, "Empty", [] {});
        RegisterMapScene(s);
    })};
};

TEST_F(MapSceneTest, TopBarSetsPerWindowAndSlotsEmptyAfterUnload) {
    auto* services = engine::GameObject::Create("Services");
    services->AddComponent<EventManager>();
    services->AddComponent<WindowManager>();
    // Without this, loading the map would destroy the managers that the window calls below rely
    // on.
    engine::DontDestroyOnLoad(services);
    game.LoadScene(Config::MAP_SCENE_ID);
    game.Step();
    UIController* ui = GameManager::UIController.Get();
    ASSERT_NE(ui, nullptr);
    TopPanelController* bar = ui->TopPanelController();
    auto visible = [&](Config::Resources r) { return ui->GetTopElement(r)->activeSelf(); };
    EXPECT_TRUE(visible(Config::Resources::PRESTIGE));
    EXPECT_FALSE(visible(Config::Resources::ENERGY_REWARD_VIDEO));

    ui->HideTopPanel();
    ui->SetupTopPanel({Config::Resources::MAIN_CURRENCY});
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    EXPECT_TRUE(visible(Config::Resources::MAIN_CURRENCY));
    EXPECT_FALSE(visible(Config::Resources::ENERGY));

    ui->ShowToBeContinue();
    EXPECT_FALSE(visible(Config::Resources::MAIN_CURRENCY));
    EXPECT_TRUE(bar->closeObject->activeSelf());
    EXPECT_FALSE(bar->settingsObject->activeSelf());
    // Removing the window brings back the standard set, not the single counter chosen by the
    // earlier SetupTopPanel call.
    GameManager::WindowManager->RemoveWindow();
    for (auto r : TopPanelController::StandardElements()) {
        EXPECT_TRUE(visible(r));
    }
    EXPECT_TRUE(bar->settingsObject->activeSelf());
    EXPECT_FALSE(bar->closeObject->activeSelf());

    ui->ShowExitWindow();
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    game.LoadScene(9);
    game.Step();
    EXPECT_FALSE(GameManager::UIController);
    // The window manager sits on the kept object and outlives the map, so its stack is emptied
    // here.
    GameManager::WindowManager->ForceClear();
}

}  // namespace
}  // namespace game
