#pragma once

namespace engine {
class SceneManager;
}

namespace game {

// Scene 4, the story scene: a camera, a canvas with the loading overlay, the
// loader whose list the sprites read, and the creator that builds the current
// location's template.
class CutsceneScene {
public:
    // Height of the picture the camera shows, in world units (art pixels).
    static constexpr float VIEW_HEIGHT = 1080.0f;

    static void Build();
};

// Registers scene 4 and the components its templates use.
void RegisterCutsceneScene(engine::SceneManager& scenes);

}  // namespace game
