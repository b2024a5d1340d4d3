#include "game/map/MapScene.h"

#include "engine/ui/EventSystem.h"
#include "game/drops/DropController.h"
#include "game/loader/SceneLoader.h"
#include "game/map/MapController.h"
#include "game/tools/DebugController.h"
#include "game/tools/DebugLoad.h"
#include "game/tools/DebugLogger.h"
#include "game/tutorial/windows/CompleteTutorialWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/ui/MobileBlurBlend.h"
#include "game/ui/TopPanelController.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowLook.h"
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

// A horizontal fill bar along the bottom of an element.
void AddBar(engine::GameObject* element, engine::Color color) {
    engine::RectTransform* rt = engine::RectTransform::Create("Bar", element->transform());
    rt->SetAnchors({0.05f, 0.0f}, {0.95f, 0.0f});
    rt->SetPivot({0.5f, 0.0f});
    rt->SetSizeDelta({0.0f, 14.0f});
    rt->SetAnchoredPosition({0.0f, 8.0f});
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->SetType(engine::Image::Type::Filled);
    image->SetFillMethod(engine::Image::FillMethod::Horizontal);
    image->fillOrigin = 0;
    image->SetFillAmount(0.0f);
    image->SetColor(color);
}

void AddPrestigeParts(engine::GameObject* element) {
    AddBar(element, {0.95f, 0.75f, 0.2f, 1.0f});
    engine::RectTransform* level = engine::RectTransform::Create("Level", element->transform());
    level->Place({0.0f, 0.5f}, {8.0f, 0.0f}, {60.0f, 60.0f});
    auto* text = level->gameObject()->AddComponent<engine::Text>();
    text->SetText("1");
    text->alignment = engine::TextAnchor::MiddleCenter;
    // Shown by the prestige counter once it starts.
    engine::RectTransform* tip = engine::RectTransform::Create("InfoTooltip", element->transform());
    tip->Place({0.5f, 0.0f}, {0.0f, -70.0f}, {260.0f, 60.0f});
    tip->gameObject()->AddComponent<engine::Image>()->SetColor({1.0f, 0.97f, 0.88f, 0.95f});
    tip->gameObject()->SetActive(false);
}

// The debug tools of the map: the resource panel (D key), next to it the
// puzzle load by id (shown with the panel), and the on-screen log.
void BuildDebugTools(engine::Transform* topCanvas) {
    auto* controller = DebugController::BuildTemplate(topCanvas)->GetComponent<DebugController>();
    engine::GameObject* panel = controller->debugResourcePanel.Get();
    engine::Image* loadBox = WindowLook::Box(panel->transform(), "DebugLoad", {640.0f, 0.0f},
                                             {320.0f, 200.0f}, {0.1f, 0.1f, 0.1f, 0.85f});
    engine::Image* idBox = WindowLook::Box(loadBox->transform(), "LevelId", {0.0f, 40.0f},
                                           {280.0f, 50.0f}, engine::Color::White());
    auto* field = idBox->gameObject()->AddComponent<engine::InputField>();
    engine::Text* id =
        WindowLook::Label(idBox->transform(), "Text", {0.0f, 0.0f}, {270.0f, 50.0f}, 28);
    field->textComponent = engine::Ref<engine::Text>(id);
    field->SetText("mill_jigsaw");
    engine::Image* loadButton = WindowLook::Box(loadBox->transform(), "LoadButton", {0.0f, -45.0f},
                                                {200.0f, 56.0f}, WindowLook::PRIMARY_COLOR);
    auto* button = loadButton->gameObject()->AddComponent<engine::Button>();
    engine::Text* caption =
        WindowLook::Label(loadButton->transform(), "Label", {0.0f, 0.0f}, {200.0f, 56.0f}, 28);
    caption->SetText("Load");
    caption->SetColor(engine::Color::White());
    auto* load = loadBox->gameObject()->AddComponent<DebugLoad>();
    load->loadBuddon = engine::Ref<engine::Button>(button);
    load->levelId = engine::Ref<engine::Text>(id);

    engine::RectTransform* logRt = engine::RectTransform::Create("DebugLogger", topCanvas);
    logRt->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    logRt->SetPivot({0.0f, 0.0f});
    logRt->SetSizeDelta({900.0f, 300.0f});
    logRt->SetAnchoredPosition({20.0f, 20.0f});
    auto* logText = logRt->gameObject()->AddComponent<engine::Text>();
    logText->SetFontSize(24);
    logText->raycastTarget = false;
    logText->alignment = engine::TextAnchor::LowerLeft;
    auto* logger = logRt->gameObject()->AddComponent<DebugLogger>();
    logger->_debugText = engine::Ref<engine::Text>(logText);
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
        engine::GameObject* element = Element(bar, name, x);
        if (resource == Config::Resources::ENERGY) {
            AddBar(element, {0.3f, 0.75f, 1.0f, 1.0f});
        } else if (resource == Config::Resources::PRESTIGE) {
            AddPrestigeParts(element);
        }
        top->elements.push_back({resource, engine::Ref<engine::GameObject>(element)});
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
        BuildDebugTools(topCanvas);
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
