#pragma once

namespace engine {
class GameObject;
class SceneManager;
}  // namespace engine

namespace game {

// Scene 1: where the GameManager object and the run-long services are created.
class LoaderScene {
public:
    static constexpr const char* GAME_MANAGER_OBJECT_NAME = "GameManager";

    // Builds the scene's objects; the services' object is kept across loads.
    static void Build();
    // The object holding GameManager and the services, created by Build.
    static engine::GameObject* CreateServicesObject();
};

// Registers the game's numbered scenes with their builders.
void RegisterGameScenes(engine::SceneManager& scenes);

}  // namespace game
