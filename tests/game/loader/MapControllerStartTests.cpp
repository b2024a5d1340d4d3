/*
 * Takes a fresh game through the consent popup to the map, then reloads the map and counts the
 * tutorial starts. The counter hangs on a static link, so it serves the first controller and the
 * reloaded one alike; it is set after ResetStatics and before the map scene is built.
 */
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/core/GameManager.h"
#include "game/loader/GameLoader.h"
#include "game/loader/OrvoGDPRPopup.h"
#include "game/map/MapController.h"
#include "game/map/MapScene.h"
#include "game/ui/WindowManager.h"
#include "tests/support/StartupHarness.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using namespace startup_test;

TEST(MapControllerStartTest, StartsTheTutorialOnTheMapAndReloadsOnceForALanguage) {
    ResetStatics();
    int tutorialStarts = 0;
    MapController::links.initTutorialOnMap = [&] { ++tutorialStarts; };
    testsupport::TempDir data;
    auto game = Boot(LANTERNHALL_DEFAULT_CONTENT_URL, data.path());
    game->engine().scenes().RegisterScene(Config::MAP_SCENE_ID, "Map", [] {
        MapScene::Build();  // the scene builds its own MapController
    });
    ASSERT_TRUE(Until(
        *game,
        [] {
            // The loader and its popup may not exist in the early frames, so both are checked
            // before use.
            GameLoader* loader = Loader();
            return loader != nullptr && loader->orvoGDPRPopup &&
                   loader->orvoGDPRPopup->gameObject()->activeInHierarchy();
        },
        4000, "the consent popup"));
    // The window stack is a loader-scene service; stand one up while the scene has none.
    if (!GameManager::WindowManager) {
        auto* services = engine::GameObject::Create("Windows");
        services->AddComponent<WindowManager>();
        // Keeps the window stack alive through the change from the loader scene to the map.
        engine::DontDestroyOnLoad(services);
    }
    Loader()->orvoGDPRPopup->Accept();
    ASSERT_TRUE(Until(
        *game, [] { return GameManager::MapController && GameManager::MapController->startedUp(); },
        4000, "the map's start-up"));
    MapController* first = GameManager::MapController.Get();
    EXPECT_EQ(tutorialStarts, 1);
    ASSERT_TRUE(GameManager::WindowManager);
    // A fresh game asks for the tutorial's skip window, and for nothing else.
    EXPECT_LE(GameManager::WindowManager->Count(), 1u);
    if (GameManager::WindowManager->Count() == 1u) {
        EXPECT_NE(GameManager::WindowManager->GetLastWindowName().find("SkipTutorial"),
                  std::string::npos);
    }

    // Two requests without a frame between them must end in one reload, which the later count of 2
    // starts rather than 3 confirms. Open windows are gone right away, before the new map is up.
    first->ReloadMap();
    first->ReloadMap();
    EXPECT_EQ(GameManager::WindowManager->Count(), 0u);
    ASSERT_TRUE(Until(
        *game,
        [&] {
            // The old pointer is compared but not dereferenced, as its controller may be destroyed
            // by now.
            return GameManager::MapController && GameManager::MapController.Get() != first &&
                   GameManager::MapController->startedUp();
        },
        600, "the reloaded map"));
    EXPECT_EQ(tutorialStarts, 2);
    EXPECT_EQ(engine::GameObject::FindObjectsOfType<MapController>().size(), 1u);
    game.reset();
    ResetStatics();
}

}  // namespace
}  // namespace game
