#include "game/map/MapScene.h"

#include "engine/ui/EventSystem.h"
#include "game/content/ResourceLoader.h"
#include "game/drops/DropController.h"
#include "game/loader/SceneLoader.h"
#include "game/map/MapArt.h"
#include "game/map/MapCamera.h"
#include "game/map/MapController.h"
#include "game/map/MapHud.h"
#include "game/map/MapSceneRecord.h"
#include "game/map/MapWorld.h"
#include "game/map/SectorActionsPanel.h"
#include "game/tools/DebugController.h"
#include "game/tutorial/windows/CompleteTutorialWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Selector.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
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
    // Laid out for 1920 x 1080 and scaled with the screen.
    auto* scaler = rt->gameObject()->AddComponent<engine::CanvasScaler>();
    scaler->SetMatchWidthOrHeight(0.5f);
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

// The sector highlights are a sprite list of the scene, looked up by sector id.
void SectorSprites() {
    std::shared_ptr<engine::SpriteAtlas> atlas = MapArt::Atlas(MapArt::SECTORS_ATLAS);
    if (!atlas) {
        return;
    }
    auto* loader = engine::GameObject::Create("SectorSprites")->AddComponent<ResourceLoader>();
    loader->type = ResourceLoader::LoaderType::SECTORS;
    for (const std::string& name : atlas->spriteNames()) {
        loader->spritesList.push_back({name, atlas->GetSprite(name)});
    }
}

}  // namespace

void MapScene::Build() {
    SectorSprites();
    const MapSceneRecord record = MapSceneRecord::LoadBuiltIn();
    MapWorld::Parts world = MapWorld::Build(record);
    engine::Camera* camera = world.mapCamera;

    engine::RectTransform* mapCanvas = CanvasObject("MapCanvas", 0);
    MapHud::Parts hud = MapHud::Build(mapCanvas);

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
    ui->bottomPanel = engine::Ref<engine::GameObject>(hud.bottomPanel->gameObject());
    ui->sectorActionsPanel = hud.sectorActionsPanel;
    ui->uiCanvas =
        engine::Ref<engine::Canvas>(uiCanvas->gameObject()->GetComponent<engine::Canvas>());
    ui->topCanvas =
        engine::Ref<engine::Canvas>(topCanvas->gameObject()->GetComponent<engine::Canvas>());

    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    top->CreateBar();
    // The controller's object also carries the cameras' owner and the tap selector.
    engine::GameObject* controllerObject = engine::GameObject::Create("MapController");
    auto* mapCamera = controllerObject->AddComponent<MapCamera>();
    mapCamera->_mapCamera = world.mapCamera;
    mapCamera->_mapUiCamera = world.mapUiCamera;
    mapCamera->_flyingObjectCamera = world.flyingObjectsCamera;
    mapCamera->_mapOffset = record.mapOffset;
    auto* selector = controllerObject->AddComponent<engine::Selector>();
    selector->SetCamera(world.mapCamera);
    selector->selectAgain = true;
    auto* controller = controllerObject->AddComponent<MapController>();
    controller->sceneLoader = engine::Ref<SceneLoader>(SceneLoader::Create(uiCanvas));
    controller->mapCamera = mapCamera;
    controller->tapSelect = selector;
    controller->sectorParticle = world.sectorParticle;
    controller->notificationImage = hud.portNotification;
    controller->dropController = drops->gameObject()->GetComponent<DropController>();
}

void RegisterMapScene(engine::SceneManager& scenes) {
    scenes.RegisterScene(Config::MAP_SCENE_ID, "Map", [] { MapScene::Build(); });
}

}  // namespace game
