#pragma once

namespace engine {
class Camera;
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class FdCamera;
class Flashlight;
class FloatingTextController;
class GameSceneLoader;
class HOMistakeScreen;
class HOSceneBuilder;
class HOSceneLogic;
class HOStartScreen;
class HOUIController;
class HOWindowsCreator;
class SimpleDropController;
class HoCamera;
class HoObjectCounter;
class HoPanel;
class HoTimer;
class ReelCombo;

// Scene 3's objects: the picture's cameras (main, item, interface and the two
// of a split picture), the light of a dark picture, the builder with its item
// and effect templates, the HUD with the item panel, reel, timer, counter,
// pause button and hint panel, the hint trail and the miss mark, the
// foreground and windows canvases with the start screen, the windows and the
// loading overlay, the interface's facade and the scene's controller.
class HOSceneObjects {
public:
    // Camera layers: the picture 0, a split picture's halves 8 and 9, taken items 11.
    static constexpr int ITEM_LAYER = 11;
    static constexpr int HUD_ORDER = 0;
    static constexpr int ITEM_CAMERA_ORDER = 3;
    static constexpr int FOREGROUND_ORDER = 5;
    static constexpr int WINDOWS_ORDER = 10;
    static constexpr int TUTORIAL_ORDER = 12;

    struct Parts {
        HOSceneBuilder* builder = nullptr;
        HOSceneLogic* logic = nullptr;
        HoCamera* hoCamera = nullptr;
        engine::Camera* mainCamera = nullptr;
        engine::Camera* itemCamera = nullptr;
        engine::Camera* uiCamera = nullptr;
        FdCamera* fdLeftCamera = nullptr;
        FdCamera* fdRightCamera = nullptr;
        Flashlight* flashlight = nullptr;
        HoPanel* panel = nullptr;
        ReelCombo* reel = nullptr;
        HoTimer* timer = nullptr;
        HoObjectCounter* counter = nullptr;
        engine::GameObject* multiplierBadge = nullptr;
        HOMistakeScreen* mistakeScreen = nullptr;
        FloatingTextController* floatingTexts = nullptr;
        engine::RectTransform* hudCanvas = nullptr;
        engine::RectTransform* foregroundCanvas = nullptr;
        engine::RectTransform* windowsCanvas = nullptr;
        HOStartScreen* startScreen = nullptr;
        HOWindowsCreator* windowsCreator = nullptr;
        HOUIController* ui = nullptr;
        engine::GameObject* pauseButton = nullptr;
        engine::RectTransform* hintPanel = nullptr;
        engine::GameObject* hintTrail = nullptr;
        engine::GameObject* hintMarker = nullptr;
        engine::GameObject* wrongTapMark = nullptr;
        SimpleDropController* drops = nullptr;
        GameSceneLoader* loader = nullptr;
    };

    static Parts Build();
};

}  // namespace game
