#include "game/hidden_object/HOScene.h"

#include "engine/core/SceneManager.h"
#include "game/core/Config.h"
#include "game/hidden_object/HOSceneObjects.h"

namespace game {

void RegisterHOScene(engine::SceneManager& scenes) {
    scenes.RegisterScene(Config::GAME_SCENE_ID, "HiddenObject", [] { HOSceneObjects::Build(); });
}

}  // namespace game
