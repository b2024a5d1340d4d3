#pragma once

namespace engine {
class SceneManager;
}

namespace game {

// Scene 0: the intro video with its skip button and subtitle label.
class IntroScene {
public:
    static void Build();
};

void RegisterIntroScene(engine::SceneManager& scenes);

}  // namespace game
