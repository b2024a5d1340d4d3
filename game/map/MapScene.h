#pragma once

namespace engine {
class SceneManager;
}

namespace game {

// Scene 2, the town map: the town with its sectors and cameras, the HUD and
// the sector actions panel, the window factory, the facade, the top bar and
// the backdrop behind windows.
class MapScene {
public:
    static void Build();
};

void RegisterMapScene(engine::SceneManager& scenes);

}  // namespace game
