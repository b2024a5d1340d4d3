#pragma once

namespace engine {
class SceneManager;
}

namespace game {

// Scene 2, the town map: for now its canvases, the window factory, the
// facade, the top bar and the backdrop over a placeholder map picture.
class MapScene {
public:
    static void Build();
};

void RegisterMapScene(engine::SceneManager& scenes);

}  // namespace game
