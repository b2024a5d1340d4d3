#pragma once

namespace engine {
class Camera;
class RectTransform;
class SceneManager;
}  // namespace engine

namespace game {

// The hidden-object scene (scene 3): its cameras over the picture and its
// interface canvases. The scene's play is built on these.
class HOScene {
public:
    // Render layers of the scene.
    static constexpr int UI_LAYER = 5;
    static constexpr int LEFT_FD_LAYER = 8;
    static constexpr int RIGHT_FD_LAYER = 9;
    static constexpr int ITEM_LAYER = 11;

    struct Parts {
        engine::Camera* hoCamera = nullptr;
        engine::Camera* itemCamera = nullptr;
        engine::Camera* uiCamera = nullptr;
        engine::Camera* fdLeftCamera = nullptr;
        engine::Camera* fdRightCamera = nullptr;
        engine::RectTransform* hudCanvas = nullptr;
        engine::RectTransform* windowsCanvas = nullptr;
        engine::RectTransform* topCanvas = nullptr;
    };

    // Half the visible height that shows the whole picture: its full height on
    // a tablet, its full width otherwise.
    static float CameraSize(int screenWidth, int screenHeight);

    static Parts Build();
};

void RegisterHOScene(engine::SceneManager& scenes);

}  // namespace game
