#include "game/map/MapScene.h"

#include "engine/ui/EventSystem.h"
#include "game/drops/DropController.h"
#include "game/loader/SceneLoader.h"
#include "game/map/MapController.h"
#include "game/tools/DebugController.h"
#include "game/tutorial/windows/CompleteTutorialWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/ui/MobileBlurBlend.h"
#include "game/ui/TopPanelController.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"

namespace game {
namespace {

engine::RectTransform* CanvasObject(const char* name, int order) {
    engine::RectTransform* rt = engine::RectTransform::Create(name);
    auto* canvas = rt->gameObject()->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(order);
    return rt;
}

engine::GameObject* Element(engine::Transform* bar, const char* name, float x) {
    engine::RectTransform* rt = engine::RectTransform::Create(name, bar);
    rt->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    rt->SetSizeDelta({300.0f, 90.0f});
    rt->SetAnchoredPosition({x, 0.0f});
    rt->gameObject()->AddComponent<engine::Image>()->SetColor({0.2f, 0.15f, 0.1f, 0.8f});
    engine::RectTransform* label = engine::RectTransform::Create("Value", rt);
    label->StretchToParent();
    auto* text = label->gameObject()->AddComponent<engine::Text>();
    text->SetText("0");
    text->alignment = engine::TextAnchor::MiddleCenter;
    return rt->gameObject();
}

}  // namespace

void MapScene::Build() {
    auto* cameraObject = engine::GameObject::Create("MapCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    cameraObject->SetTag("MainCamera");

    engine::RectTransform* mapCanvas = CanvasObject("MapCanvas", 0);
    engine::RectTransform* backdropPicture =
        engine::RectTransform::Create("MapBackdrop", mapCanvas);
    backdropPicture->StretchToParent();
    backdropPicture->gameObject()->AddComponent<engine::Image>()->SetColor(
        {0.45f, 0.68f, 0.42f, 1.0f});

    engine::RectTransform* uiCanvas = CanvasObject("WindowsCanvas", 10);
    engine::RectTransform* blend = engine::RectTransform::Create("MobileBlurBlend", uiCanvas);
    blend->StretchToParent();
    blend->gameObject()->AddComponent<engine::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.55f});
    auto* blur = blend->gameObject()->AddComponent<MobileBlurBlend>();
    blur->blurCamera = engine::Ref<engine::Camera>(camera);
    blend->gameObject()->SetActive(false);

    engine::RectTransform* factory = engine::RectTransform::Create("WindowsCreator", uiCanvas);
    factory->StretchToParent();
    auto* creator = factory->gameObject()->AddComponent<WindowsCreator>();
    creator->windows = WindowsCreator::DefaultTemplates();

    engine::RectTransform* topCanvas = CanvasObject("TopCanvas", 20);
    engine::RectTransform* bar = engine::RectTransform::Create("TopPanel", topCanvas);
    bar->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    bar->SetPivot({0.5f, 1.0f});
    bar->SetSizeDelta({0.0f, 110.0f});
    auto* top = bar->gameObject()->AddComponent<TopPanelController>();
    const std::pair<Config::Resources, const char*> elements[] = {
        {Config::Resources::MAIN_CURRENCY, "MainCurrencyPanel"},
        {Config::Resources::SPECIAL_CURRENCY, "SpecialCurrencyPanel"},
        {Config::Resources::ENERGY, "EnergyPanel"},
        {Config::Resources::STARS, "StarPanel"},
        {Config::Resources::PRESTIGE, "PrestigePanel"},
        {Config::Resources::ENERGY_REWARD_VIDEO, "VideoRewardPanel"},
    };
    float x = 180.0f;
    for (const auto& [resource, name] : elements) {
        top->elements.push_back({resource, engine::Ref<engine::GameObject>(Element(bar, name, x))});
        x += 320.0f;
    }
    top->settingsObject = engine::Ref<engine::GameObject>(Element(bar, "SettingsButton", 1780.0f));
    top->closeObject = engine::Ref<engine::GameObject>(Element(bar, "CloseButton", 1780.0f));

    // Resource icons fly over the windows towards the bar's counters.
    engine::RectTransform* drops = engine::RectTransform::Create("Drops", topCanvas);
    drops->StretchToParent();
    drops->gameObject()->AddComponent<DropController>();
    engine::GameObject* completeTutorial = CompleteTutorialWindow::BuildTemplate(uiCanvas);
    if (DebugController::IsEnabled()) {
        DebugController::BuildTemplate(topCanvas);
    }

    auto* uiObject = engine::GameObject::Create("UIController");
    auto* ui = uiObject->AddComponent<UIController>();
    ui->windowsCreator = engine::Ref<WindowsCreator>(creator);
    ui->topPanelController = engine::Ref<TopPanelController>(top);
    ui->mobileBlurBlend = engine::Ref<MobileBlurBlend>(blur);
    ui->completeTutorialWindow = engine::Ref<CompleteTutorialWindow>(
        completeTutorial ? completeTutorial->GetComponent<CompleteTutorialWindow>() : nullptr);
    ui->mapCanvas = engine::Ref<engine::GameObject>(mapCanvas->gameObject());
    ui->uiCanvas =
        engine::Ref<engine::Canvas>(uiCanvas->gameObject()->GetComponent<engine::Canvas>());
    ui->topCanvas =
        engine::Ref<engine::Canvas>(topCanvas->gameObject()->GetComponent<engine::Canvas>());

    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    top->CreateBar();
    // Clears the previous scene's windows and sets up the bar when it starts.
    auto* controller = engine::GameObject::Create("MapController")->AddComponent<MapController>();
    controller->sceneLoader = engine::Ref<SceneLoader>(SceneLoader::Create(uiCanvas));
}

void RegisterMapScene(engine::SceneManager& scenes) {
    scenes.RegisterScene(Config::MAP_SCENE_ID, "Map", [] { MapScene::Build(); });
}

}  // namespace game
