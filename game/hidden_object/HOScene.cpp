#include "game/hidden_object/HOScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Config.h"
#include "game/core/Helper.h"
#include "game/ui/UiCanvas.h"

namespace game {
namespace {

engine::Camera* MakeCamera(const char* name, float depth, uint32_t mask, bool clear, float size) {
    engine::GameObject* go = engine::GameObject::Create(name);
    auto* camera = go->AddComponent<engine::Camera>();
    camera->SetDepth(depth);
    camera->SetCullingMask(mask);
    camera->SetClearFlags(clear ? engine::CameraClearFlags::SolidColor
                                : engine::CameraClearFlags::Nothing);
    camera->SetBackgroundColor(engine::Color::FromRgba8(24, 18, 14));
    camera->SetOrthographicSize(size);
    return camera;
}

}  // namespace

float HOScene::CameraSize(int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) {
        return static_cast<float>(Config::HO_NATIVE_HEIGHT) * 0.5f;
    }
    if (Helper::IsTablet(true, screenWidth, screenHeight)) {
        return static_cast<float>(Config::HO_NATIVE_HEIGHT) * 0.5f;
    }
    return static_cast<float>(Config::HO_NATIVE_WIDTH) * 0.5f * static_cast<float>(screenHeight) /
           static_cast<float>(screenWidth);
}

HOScene::Parts HOScene::Build() {
    Parts parts;
    const float size = CameraSize(engine::Screen::width(), engine::Screen::height());
    const uint32_t all = ~0u;
    const uint32_t ui = engine::Camera::LayerBit(UI_LAYER);
    const uint32_t item = engine::Camera::LayerBit(ITEM_LAYER);
    const uint32_t left = engine::Camera::LayerBit(LEFT_FD_LAYER);
    const uint32_t right = engine::Camera::LayerBit(RIGHT_FD_LAYER);

    parts.hoCamera = MakeCamera("HOCamera", 0.0f, all & ~ui & ~item & ~left & ~right, true, size);
    parts.hoCamera->gameObject()->SetTag("MainCamera");
    // The two halves of a find-the-differences picture, each through its own camera.
    parts.fdLeftCamera = MakeCamera("FdLeftCamera", 0.0f, left, true, size);
    parts.fdLeftCamera->SetRect({0.0f, 0.0f, 0.5f, 1.0f});
    parts.fdLeftCamera->SetEnabled(false);
    parts.fdRightCamera = MakeCamera("FdRightCamera", 0.0f, right, true, size);
    parts.fdRightCamera->SetRect({0.5f, 0.0f, 0.5f, 1.0f});
    parts.fdRightCamera->SetEnabled(false);
    // Taken items fly above the interface.
    parts.itemCamera = MakeCamera("ItemCamera", 2.0f, item, false, size);
    parts.uiCamera = MakeCamera("UICamera", 1.0f, ui, false, size);

    parts.hudCanvas = UiCanvas::Create("HOCanvas", 0);
    parts.windowsCanvas = UiCanvas::Create("WindowsCanvas", 10);
    parts.topCanvas = UiCanvas::Create("TopCanvas", 20);
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    return parts;
}

void RegisterHOScene(engine::SceneManager& scenes) {
    scenes.RegisterScene(Config::GAME_SCENE_ID, "HiddenObject", [] { HOScene::Build(); });
}

}  // namespace game
