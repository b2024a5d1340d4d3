#pragma once

namespace engine {
class SceneManager;
}

namespace game {

// Registers scene 3, the hidden-object scene, built by HOSceneObjects.
void RegisterHOScene(engine::SceneManager& scenes);

}  // namespace game
