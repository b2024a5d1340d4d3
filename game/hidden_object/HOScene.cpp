#include "game/hidden_object/HOScene.h"

#include "engine/core/SceneManager.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOSceneObjects.h"
#include "game/minigames/legacy/ClassicMemory.h"

namespace game {

void RegisterHOScene(engine::SceneManager& scenes) {
    // The same scene number holds the pairs game when a debug row asked for it.
    scenes.RegisterScene(Config::GAME_SCENE_ID, "HiddenObject", [] {
        if (ClassicMemory::TakeRequest(GameManager::LocationId)) {
            ClassicMemoryScene::Build();
        } else {
            HOSceneObjects::Build();
        }
    });
}

}  // namespace game
