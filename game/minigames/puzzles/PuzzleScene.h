#pragma once

namespace engine {
class SceneManager;
}

namespace game {

// Scene 5, the puzzle location: a camera, the interface canvas with the
// loading overlay, and the creator that builds the location's template.
class PuzzleScene {
public:
    // Height of the picture the camera shows, in world units (art pixels).
    static constexpr float VIEW_HEIGHT = 1080.0f;

    static void Build();
};

// Registers scene 5 and the components its templates use.
void RegisterPuzzleScene(engine::SceneManager& scenes);

}  // namespace game
