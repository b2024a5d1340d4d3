/*
 * Fetches a puzzle's bundle and then opens the puzzle scene. DownloadResource notes the wanted id
 * and subscribes before it asks for the bundle, so even a completion reported inside that call is
 * caught. The matching event starts a routine that loads the scene and moves the map's progress
 * bar.
 */
#include "game/minigames/puzzles/LoadPuzzleContent.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/content/AssetBundleManager.h"
#include "game/core/Config.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/loader/SceneLoader.h"
#include "game/map/MapController.h"
#include "game/ui/UIController.h"

#include <algorithm>

namespace game {

LoadPuzzleContent* LoadPuzzleContent::OfMap() {
    UIController* ui = GameManager::UIController.Get();
    return ui != nullptr ? ui->gameObject()->GetComponent<LoadPuzzleContent>() : nullptr;
}

void LoadPuzzleContent::DownloadResource(const std::string& idScene) {
    puzzleId = idScene;
    // A second request before the first has finished reuses the subscription and replaces the id,
    // so the earlier bundle's completion no longer opens the scene.
    if (!completed_.Active()) {
        if (EventManager* events = GameManager::EventManager.Get()) {
            completed_ = events->OnAssetBundleDownloadCompleted.Subscribe(
                [this](const std::string& sceneId, int32_t sceneIndex) {
                    OnAssetBundleDownloadCompleted(sceneId, sceneIndex);
                });
        } else {
            GameManager::LogEmptySlot("EventManager", "OnAssetBundleDownloadCompleted");
        }
    }
    if (AssetBundleManager* bundles = GameManager::AssetBundleManager.Get()) {
        bundles->Get(idScene, 1, Config::PUZZLE_SCENE);
    } else {
        GameManager::LogEmptySlot("AssetBundleManager", "Get");
    }
}

void LoadPuzzleContent::OnAssetBundleDownloadCompleted(const std::string& sceneId,
                                                       int32_t /*sceneIndex*/) {
    if (puzzleId.empty() || sceneId != puzzleId) {
        return;
    }
    // Dropped before the load starts, so a repeated event cannot start another; the next request
    // subscribes again.
    completed_.Reset();
    StartRoutine(LoadSceneAsync(Config::PUZZLE_SCENE));
}

engine::Routine LoadPuzzleContent::LoadSceneAsync(int32_t sceneIndex) {
    std::shared_ptr<engine::SceneLoadOperation> load =
        engine::Engine::Get().scenes().LoadSceneAsync(sceneIndex);
    while (!load->IsDone()) {
        // The scene load fills the second half of the bar.
        if (MapController* map = GameManager::MapController.Get()) {
            if (SceneLoader* overlay = map->sceneLoader.Get()) {
                // A progress of 0.45 shows as 0.75, and 0.9 or more fills the bar.
                overlay->SetLoadingAssetProgress(
                    0.5f + 0.5f * std::clamp(load->Progress() / 0.9f, 0.0f, 1.0f));
            }
        }
        co_await engine::NextFrame();
    }
}

}  // namespace game
