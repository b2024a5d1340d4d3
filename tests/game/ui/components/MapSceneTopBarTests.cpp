/*
 * Loads the real map scene and checks that the energy and prestige counters in its top bar are
 * wired to their images, texts and tooltip. The fixture creates the services the scene relies on
 * and keeps them across the scene load. Each test prepares its data first, loads the map, steps
 * once and then reaches the counters through the UI controller. The checks cover both the object
 * tree and the panels' own references, so a template and its panel cannot drift apart unnoticed.
 */
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/ContentManager.h"
#include "game/core/Config.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/map/MapScene.h"
#include "game/save/PlayerManager.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/ui/EnergyPanel.h"
#include "game/ui/PrestigePanel.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using R = Config::Resources;

class MapSceneTopBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameManager::ResetRunState();
        // A static setting that outlives a single test, so it is set here rather than inherited
        // from whatever ran before.
        PrestigePanel::ShowInfoTooltip = true;
        auto* services = engine::GameObject::Create("Services");
        services->AddComponent<EventManager>();
        services->AddComponent<WindowManager>();
        services->AddComponent<TimeManager>();
        services->AddComponent<NewTutorialManager>()->Init();
        player = services->AddComponent<PlayerManager>();
        player->Init();
        // Loading the map scene would otherwise destroy the services together with the old scene's
        // objects.
        engine::DontDestroyOnLoad(services);
    }
    void TearDown() override {
        // The stack is emptied without hiding its windows, and before the run state that leads to
        // it is reset.
        if (WindowManager* w = GameManager::WindowManager.Get()) {
            w->ForceClear();
        }
        GameManager::ResetRunState();
    }

    // Usable only after the map has loaded; before that there is no UI controller to ask.
    engine::GameObject* Element(R resource) {
        return GameManager::UIController->GetTopElement(resource);
    }

    // The map scene is registered when the game is built, so that LoadScene can find it by id.
    testsupport::TestGame game{
        testsupport::TestGame::WithScenes([](engine::SceneManager& s) { RegisterMapScene(s); })};
    PlayerManager* player = nullptr;
};

TEST_F(MapSceneTopBarTest, EnergyBarFillsWithEnergy) {
    // The energy maximum comes from the map's parameters while energy is not built.
    auto* content = engine::GameObject::Create("Content")->AddComponent<ContentManager>();
    engine::DontDestroyOnLoad(content->gameObject());
    auto map = std::make_shared<MapDatabase>();
    map->additionalFeature.gameParameters.basicEnergyValue = 20;
    content->maps["orvo"] = map;
    // Must match the key used in maps, or the maximum of 20 set above would not be the one in use.
    GameManager::MapId = "orvo";
    // Set before the scene loads, so the new panel has to pick up an amount that already exists: 5
    // of 20 fills 0.25 of the bar.
    player->SetResource(R::ENERGY, 5, false, false);
    game.LoadScene(Config::MAP_SCENE_ID);
    game.Step();
    ASSERT_NE(GameManager::UIController.Get(), nullptr);
    engine::GameObject* bar = Element(R::ENERGY)->FindChild("Bar");
    ASSERT_NE(bar, nullptr);
    auto* image = bar->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->type(), engine::Image::Type::Filled);
    EXPECT_EQ(image->fillMethod(), engine::Image::FillMethod::Horizontal);
    EXPECT_EQ(Element(R::ENERGY)->GetComponent<EnergyPanel>()->energyProgressBar.Get(), image);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);

    player->AddResource(R::ENERGY, 10, {}, true, false, false);
    // 5 + 10 = 15 of 20 gives 0.75. No step lies between, so the bar must follow the change within
    // the call.
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.75f);
}

TEST_F(MapSceneTopBarTest, PrestigeShowsLevelBarAndTooltip) {
    game.LoadScene(Config::MAP_SCENE_ID);
    game.Step();
    ASSERT_NE(GameManager::UIController.Get(), nullptr);
    engine::GameObject* element = Element(R::PRESTIGE);
    auto* panel = element->GetComponent<PrestigePanel>();
    ASSERT_NE(panel, nullptr);

    engine::GameObject* level = element->FindChild("PrestigeIcon/Level");
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->GetComponent<engine::Text>(), nullptr);
    EXPECT_EQ(panel->prestigeLevelText.Get(), level->GetComponent<engine::Text>());
    // Compared with the panel's own level instead of a fixed number, so the test does not depend
    // on the starting level.
    EXPECT_EQ(level->GetComponent<engine::Text>()->text(), std::to_string(panel->prestigeLevel));

    engine::GameObject* bar = element->FindChild("Bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(panel->prestigeProgressImage.Get(), bar->GetComponent<engine::Image>());
    EXPECT_EQ(bar->GetComponent<engine::Image>()->type(), engine::Image::Type::Filled);

    // Hidden in the template; the counter shows it with the shared setting
    // once no window covers the map.
    ASSERT_TRUE(panel->infoTooltip);
    EXPECT_EQ(panel->infoTooltip.Get(), element->FindChild("InfoTooltip"));
    WindowManager* windows = GameManager::WindowManager.Get();
    // Loading the map may or may not leave a window open; the tooltip has to be hidden only if one
    // is.
    if (windows->HasWindows()) {
        EXPECT_FALSE(panel->infoTooltip->activeSelf());
    }
    // Closing one window may bring up another, so the loop is capped at ten rounds and the
    // assertion after it reports a stack that never empties.
    for (int i = 0; i < 10 && windows->HasWindows(); ++i) {
        windows->RemoveWindow();
    }
    ASSERT_FALSE(windows->HasWindows());
    EXPECT_TRUE(panel->infoTooltip->activeSelf());
    // Nothing covers the map at this point, so only the explicit call can have hidden the tooltip.
    panel->SetInfoTooltipVisibility(false);
    EXPECT_FALSE(element->FindChild("InfoTooltip")->activeSelf());
}

}  // namespace
}  // namespace game
