/*
 * Builds the map scene in code, with no layout loaded from a scene asset. One parsed record feeds
 * the town, the clouds, the flying objects and the day and night segments, and the parts built
 * from it are then wired together by pointers and references. The UI is spread over four canvases
 * whose order numbers decide what covers what. UIController and MapController come near the end
 * because they are handed objects made earlier, so a new part must be created before the block
 * that passes it on. RegisterMapScene only stores the builder, which runs when the scene manager
 * calls it.
 */
#include "game/map/MapScene.h"
#include "game/map/SectorWindowParts.h"

#include "engine/ui/EventSystem.h"
#include "game/content/ResourceLoader.h"
#include "game/drops/DropController.h"
#include "game/flying/FlyingObjectController.h"
#include "game/flying/FlyingObjectTooltips.h"
#include "game/loader/SceneLoader.h"
#include "game/map/MapArt.h"
#include "game/map/MapCamera.h"
#include "game/map/MapController.h"
#include "game/map/MapHud.h"
#include "game/map/MapSceneRecord.h"
#include "game/map/MapWorld.h"
#include "game/map/SectorActionsPanel.h"
#include "game/map/clouds/CloudsController.h"
#include "game/map/clouds/MapClouds.h"
#include "game/map/daynight/DayNightCycleController.h"
#include "game/map/tooltips/TooltipController.h"
#include "game/map/tooltips/TooltipTemplates.h"
#include "game/promotions/GameSpecialPromotionIcon.h"
#include "game/promotions/SpecialCurrencyWheelOfFortuneIcon.h"
#include "game/rewards/events/GameEffectIcon.h"
#include "game/rewards/events/GameEventIcon.h"
#include "game/safe/SafePanel.h"
#include "game/shop/ui/ShopWindowsCreator.h"
#include "game/tools/CutsceneDubug.h"
#include "game/tools/DebugController.h"
#include "game/tools/DebugLoad.h"
#include "game/tools/DebugLogger.h"
#include "game/tools/DebugMemoryLoad.h"
#include "game/tutorial/steps/TutorialStep10Controller.h"
#include "game/tutorial/steps/TutorialStep17Controller.h"
#include "game/tutorial/steps/TutorialStep19Controller.h"
#include "game/tutorial/steps/TutorialStep1Controller.h"
#include "game/tutorial/steps/TutorialStep21Controller.h"
#include "game/tutorial/steps/TutorialStep5Controller.h"
#include "game/tutorial/steps/TutorialStep7Controller.h"
#include "game/tutorial/windows/CompleteTutorialWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Selector.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/minigames/legacy/ClassicMemory.h"
#include "game/ui/MobileBlurBlend.h"
#include "game/ui/TopPanelController.h"
#include "game/ui/TopPanelTemplate.h"
#include "game/ui/UIController.h"
#include "game/ui/UiCanvas.h"
#include "game/ui/WindowLook.h"
#include "game/ui/WindowManager.h"
#include "game/ui/WindowsCreator.h"

namespace game {
namespace {

// The order decides which canvas covers which: Build uses 0 for the map HUD, 10 for windows, 20
// for the top bar and 25 for the tutorial. A new canvas needs a number that fits between these.
engine::RectTransform* CanvasObject(const char* name, int order) {
    return UiCanvas::Create(name, order);
}

// The debug tools of the map: the resource panel (D key), next to it the
// puzzle load by id and the story launch by id (shown with the panel), and
// the on-screen log.
void BuildDebugTools(engine::Transform* topCanvas) {
    // The controller owns the resource panel, and the other tools are parented to that panel, so
    // they appear and disappear with it and need no toggle of their own.
    auto* controller = DebugController::BuildTemplate(topCanvas)->GetComponent<DebugController>();
    engine::GameObject* panel = controller->debugResourcePanel.Get();
    engine::Image* loadBox = WindowLook::Box(panel->transform(), "DebugLoad", {640.0f, 0.0f},
                                             {320.0f, 200.0f}, {0.1f, 0.1f, 0.1f, 0.85f});
    engine::Image* idBox = WindowLook::Box(loadBox->transform(), "LevelId", {0.0f, 40.0f},
                                           {280.0f, 50.0f}, engine::Color::White());
    auto* field = idBox->gameObject()->AddComponent<engine::InputField>();
    engine::Text* id =
        WindowLook::Label(idBox->transform(), "Text", {0.0f, 0.0f}, {270.0f, 50.0f}, 28);
    // The field edits this label. The same Text is later given to DebugLoad as its levelId, so the
    // loader reads what was typed without knowing about the field.
    field->textComponent = engine::Ref<engine::Text>(id);
    // A starting id, so that the Load button has something to work with before anything is typed.
    field->SetText("mill_jigsaw");
    engine::Image* loadButton = WindowLook::Box(loadBox->transform(), "LoadButton", {0.0f, -45.0f},
                                                {200.0f, 56.0f}, WindowLook::PRIMARY_COLOR);
    auto* button = loadButton->gameObject()->AddComponent<engine::Button>();
    engine::Text* caption =
        WindowLook::Label(loadButton->transform(), "Label", {0.0f, 0.0f}, {200.0f, 56.0f}, 28);
    caption->SetText("Load");
    caption->SetColor(engine::Color::White());
    // The loader sits on the box and is handed the button and the id text here. No listener is
    // attached in this function.
    auto* load = loadBox->gameObject()->AddComponent<DebugLoad>();
    load->loadBuddon = engine::Ref<engine::Button>(button);
    load->levelId = engine::Ref<engine::Text>(id);
    // Below it: a story location started by id, and the video download test.
    CutsceneDubug::BuildTemplate(panel->transform(), topCanvas);
    // Left of the resources: each hidden-object location as the pairs game.
    DebugMemoryLoad::BuildTemplate(panel->transform());

    engine::RectTransform* logRt = engine::RectTransform::Create("DebugLogger", topCanvas);
    // Both anchors and the pivot are at the lower left corner, so the size is absolute and does
    // not follow the canvas. With an offset of 20 and a size of 900 by 300, the log covers 20 to
    // 920 across and 20 to 320 up.
    logRt->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    logRt->SetPivot({0.0f, 0.0f});
    logRt->SetSizeDelta({900.0f, 300.0f});
    logRt->SetAnchoredPosition({20.0f, 20.0f});
    auto* logText = logRt->gameObject()->AddComponent<engine::Text>();
    logText->SetFontSize(24);
    // The log lies over the map and the windows, so it must not catch the taps meant for what is
    // under it.
    logText->raycastTarget = false;
    logText->alignment = engine::TextAnchor::LowerLeft;
    auto* logger = logRt->gameObject()->AddComponent<DebugLogger>();
    logger->_debugText = engine::Ref<engine::Text>(logText);
}

// The sector highlights are a sprite list of the scene, looked up by sector id.
void SectorSprites() {
    // Without the atlas no loader object is created at all, and the rest of the scene is still
    // built.
    std::shared_ptr<engine::SpriteAtlas> atlas = MapArt::Atlas(MapArt::SECTORS_ATLAS);
    if (!atlas) {
        return;
    }
    auto* loader = engine::GameObject::Create("SectorSprites")->AddComponent<ResourceLoader>();
    loader->type = ResourceLoader::LoaderType::SECTORS;
    // Each sprite is listed under its own atlas name, so the names in the atlas must equal the
    // sector ids used for the lookup.
    for (const std::string& name : atlas->spriteNames()) {
        loader->spritesList.push_back({name, atlas->GetSprite(name)});
    }
}

// The map scene's step controllers, inactive; step 1 stands over the play button,
// steps 5 and 7 over the first sector, step 10 over the port button, steps 17,
// 19 and 21 over the Fairground.
void BuildTutorialSteps(engine::Transform* canvas, const MapHud::Parts& hud) {
    // The play button is found by its object name under the bottom panel. Renaming it in the HUD
    // means changing the string here too, and the same holds for the port button of step 10.
    TutorialStep1Controller::BuildTemplate(
        canvas, hud.bottomPanel->gameObject()->FindChild("SuperPlayButton"));
    TutorialStep5Controller::BuildTemplate(canvas);
    TutorialStep7Controller::BuildTemplate(canvas);
    TutorialStep10Controller::BuildTemplate(
        canvas, hud.leftPanel->gameObject()->FindChild("GoToPortButton"));
    TutorialStep17Controller::BuildTemplate(canvas);
    TutorialStep19Controller::BuildTemplate(canvas);
    TutorialStep21Controller::BuildTemplate(canvas);
}

}  // namespace

// Creates the whole scene from top to bottom: sprites and record, world and clouds, tooltips and
// flying objects, then the canvases from the lowest order to the highest, and last the two
// controllers that hold references to them. Moving a block up is only possible if what it reads
// already exists; the tutorial steps, for example, need the finished HUD, and the camera setup
// needs the finished world.
void MapScene::Build() {
    // A pairs game asked for whose launch never got to scene 3 is not kept
    // for a later start of that location.
    ClassicMemory::CancelRequest();
    SectorSprites();
    // Read once and shared by the blocks below. When the resource is missing or damaged this is a
    // default record, so the lists are empty and the scene is still put together, with the reason
    // in the log.
    const MapSceneRecord record = MapSceneRecord::LoadBuiltIn();
    MapWorld::Parts world = MapWorld::Build(record);
    engine::Camera* camera = world.mapCamera;
    // Kept until the end of the function, where MapController receives it.
    CloudsController* clouds = MapClouds::Build(record);
    {
        // The batch spans both the creation of the component and the setting of its fields. Keep
        // new field assignments inside this scope, so that they stay together with the creation.
        engine::AwakeBatch batch;
        auto* tooltips =
            engine::GameObject::Create("TooltipController")->AddComponent<TooltipController>();
        TooltipTemplates::SetTemplates(*tooltips);
        tooltips->flyingObjectTooltipTemplate = &FlyingObjectTooltipTemplates::Reward;
        tooltips->flyingObjectWaitForRewardTooltipTemplate =
            &FlyingObjectTooltipTemplates::WaitForReward;
        tooltips->flyingObjectFinishGameEventTooltipTemplate =
            &FlyingObjectTooltipTemplates::FinishGameEvent;
        // Tooltips use the camera of the flying objects and not the map camera, and the layer set
        // next has to go with that camera.
        tooltips->tooltipCamera = engine::Ref<engine::Camera>(world.flyingObjectsCamera);
        tooltips->tooltipLayer = MapWorld::TOOLTIPS_LAYER;
    }

    {
        // Flying objects over the town, drawn by their own camera.
        engine::AwakeBatch batch;
        auto* flying = engine::GameObject::Create("FlyingObjectController")
                           ->AddComponent<FlyingObjectController>();
        // Objects and paths are two separate lists of the record, and either may be empty.
        flying->allFlyingObjects = record.flyingObjects;
        flying->paths = record.flyingObjectPaths;
    }

    engine::RectTransform* mapCanvas = CanvasObject("MapCanvas", 0);
    // The returned parts are the only link to the HUD. The tutorial steps, UIController and
    // MapController further down all take their pointers from this struct.
    MapHud::Parts hud = MapHud::Build(mapCanvas);

    engine::RectTransform* uiCanvas = CanvasObject("WindowsCanvas", 10);
    // Created before the window factories on the same canvas, because later siblings are drawn
    // over earlier ones and this dimming layer belongs behind the windows.
    engine::RectTransform* blend = engine::RectTransform::Create("MobileBlurBlend", uiCanvas);
    blend->StretchToParent();
    blend->gameObject()->AddComponent<engine::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.55f});
    auto* blur = blend->gameObject()->AddComponent<MobileBlurBlend>();
    // The blur works with the map's camera, so the world has to be built before this canvas.
    blur->blurCamera = engine::Ref<engine::Camera>(camera);
    // Starts hidden; UIController gets a reference to the component below.
    blend->gameObject()->SetActive(false);

    // Both window factories are stretched over the canvas, which gives the windows created under
    // them the full screen area to lay themselves out in.
    engine::RectTransform* factory = engine::RectTransform::Create("WindowsCreator", uiCanvas);
    factory->StretchToParent();
    auto* creator = factory->gameObject()->AddComponent<WindowsCreator>();
    creator->windows = WindowsCreator::DefaultTemplates();
    engine::RectTransform* shopFactory =
        engine::RectTransform::Create("ShopWindowsCreator", uiCanvas);
    shopFactory->StretchToParent();
    auto* shopCreator = shopFactory->gameObject()->AddComponent<ShopWindowsCreator>();
    shopCreator->windows = ShopWindowsCreator::DefaultTemplates();

    engine::RectTransform* topCanvas = CanvasObject("TopCanvas", 20);
    TopPanelController* top = TopPanelTemplate::Build(topCanvas);

    // Shown under the bar while a reward's bundle loads over an open window.
    engine::Image* topLoading = SectorWindowParts::Picture(
        "TopLoadingPanel", topCanvas, {0.0f, 0.0f}, {360.0f, 70.0f},
        ResourceLoader::LoaderType::UI_ELEMENTS, "button_blue", {0.3f, 0.2f, 0.5f, 0.9f}, true);
    // Picture places the panel by its own rules, so the anchors are moved to the top centre
    // afterwards and the position is set again relative to them. The value of -190 then means 190
    // units below the top edge, whatever the height of the canvas.
    topLoading->rectTransform()->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    topLoading->rectTransform()->SetAnchoredPosition({0.0f, -190.0f});
    engine::Text* topLoadingText =
        SectorWindowParts::Label("Text", topLoading->transform(), {0.0f, 0.0f}, {330.0f, 60.0f}, 32,
                                 SectorWindowParts::WHITE, "loading");
    // Hidden from the start. UIController receives the panel and its text separately, one to show
    // and one to write the progress into.
    topLoading->gameObject()->SetActive(false);

    // Resource icons fly over the windows towards the bar's counters.
    engine::RectTransform* drops = engine::RectTransform::Create("Drops", topCanvas);
    // The layer covers the whole top canvas, and since that canvas has order 20 against 10 for the
    // windows, the icons stay visible over an open window. MapController picks the DropController
    // up from this object at the end.
    drops->StretchToParent();
    drops->gameObject()->AddComponent<DropController>();
    // The map's tutorial steps wait inactive over everything, top bar
    // included; the confirmation to skip the rest lies above them.
    engine::RectTransform* tutorialCanvas = CanvasObject("TutorialCanvas", 25);
    BuildTutorialSteps(tutorialCanvas, hud);
    // The result may be null, which is checked where UIController takes the window's component.
    engine::GameObject* completeTutorial = CompleteTutorialWindow::BuildTemplate(tutorialCanvas);
    // With debugging off none of the tool objects exist, so other code must not count on finding
    // them.
    if (DebugController::IsEnabled()) {
        BuildDebugTools(topCanvas);
    }

    auto* uiObject = engine::GameObject::Create("UIController");
    // The facade gets its references only now, when the canvases, the HUD, the factories and the
    // top bar exist. The image pointers of the HUD are followed without a check, so MapHud::Build
    // must have filled them.
    auto* ui = uiObject->AddComponent<UIController>();
    ui->windowsCreator = engine::Ref<WindowsCreator>(creator);
    ui->shopWindowsCreator = engine::Ref<ShopWindowsCreator>(shopCreator);
    // For badges and sparkles the controller is given the object that carries the image, not the
    // image itself, so it can switch the whole object on and off.
    ui->internalShopRedNotification =
        engine::Ref<engine::GameObject>(hud.internalShopNotification->gameObject());
    ui->internalShopParticleSystem =
        engine::Ref<engine::GameObject>(hud.internalShopParticle->gameObject());
    ui->monetizrShopRedNotification =
        engine::Ref<engine::GameObject>(hud.monetizrShopNotification->gameObject());
    ui->lootBoxCout = engine::Ref<engine::Text>(hud.booksCount);
    ui->dailyRedNotification = engine::Ref<engine::GameObject>(hud.dailyNotification->gameObject());
    ui->libraryParticleSystem = engine::Ref<engine::GameObject>(hud.libraryParticle->gameObject());
    ui->libraryRedNotification =
        engine::Ref<engine::GameObject>(hud.libraryNotification->gameObject());
    ui->collectionsNotification =
        engine::Ref<engine::GameObject>(hud.collectionsNotification->gameObject());
    ui->countText = engine::Ref<engine::Text>(hud.collectionsCount);
    ui->topPanelController = engine::Ref<TopPanelController>(top);
    ui->mobileBlurBlend = engine::Ref<MobileBlurBlend>(blur);
    ui->_topLoadingPanel = engine::Ref<engine::GameObject>(topLoading->gameObject());
    ui->_topLoadingProgressText = engine::Ref<engine::Text>(topLoadingText);
    // An empty reference stands for a tutorial window that was not built; without the test the
    // component lookup would go through a null pointer.
    ui->completeTutorialWindow = engine::Ref<CompleteTutorialWindow>(
        completeTutorial ? completeTutorial->GetComponent<CompleteTutorialWindow>() : nullptr);
    ui->mapCanvas = engine::Ref<engine::GameObject>(mapCanvas->gameObject());
    ui->bottomPanel = engine::Ref<engine::GameObject>(hud.bottomPanel->gameObject());
    ui->sectorActionsPanel = hud.sectorActionsPanel;
    ui->safePanel = engine::Ref<engine::GameObject>(hud.safePanel->gameObject());
    ui->_returnToGameGiftPanel = engine::Ref<engine::GameObject>(hud.returnToGameGiftPanel);
    ui->specialPromotionIcon = engine::Ref<GameSpecialPromotionIcon>(hud.specialPromotionIcon);
    ui->specialCurrencyWheelOfFortuneIcon =
        engine::Ref<SpecialCurrencyWheelOfFortuneIcon>(hud.wheelOfFortuneIcon);
    ui->gameEffectIcon = engine::Ref<GameEffectIcon>(hud.gameEffectIcon);
    ui->gameEventIcon = engine::Ref<GameEventIcon>(hud.gameEventIcon);
    ui->newsletterParticleSystem =
        engine::Ref<engine::GameObject>(hud.newsletterParticle->gameObject());
    ui->campaignParticleSystem =
        engine::Ref<engine::GameObject>(hud.campaignParticle->gameObject());
    // CanvasObject returns the rect transform, so the Canvas component has to be fetched from its
    // object. The top canvas is handled the same way.
    ui->uiCanvas =
        engine::Ref<engine::Canvas>(uiCanvas->gameObject()->GetComponent<engine::Canvas>());
    ui->topCanvas =
        engine::Ref<engine::Canvas>(topCanvas->gameObject()->GetComponent<engine::Canvas>());

    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    // The controller's object also carries the cameras' owner and the tap selector.
    engine::GameObject* controllerObject = engine::GameObject::Create("MapController");
    auto* mapCamera = controllerObject->AddComponent<MapCamera>();
    // The town's night tint is the map camera's; the controller takes it when it wakes.
    auto* dayNight = controllerObject->AddComponent<DayNightCycleController>();
    dayNight->_lightingManager2D = engine::Ref<engine::Camera>(camera);
    // The segments come from the record and are empty when it could not be loaded.
    dayNight->_timeOfDayParams = record.daySegments;
    // MapCamera is given the three cameras of the world and the offset from the record; it does
    // not create them.
    mapCamera->_mapCamera = world.mapCamera;
    mapCamera->_mapUiCamera = world.mapUiCamera;
    mapCamera->_flyingObjectCamera = world.flyingObjectsCamera;
    mapCamera->_mapOffset = record.mapOffset;
    auto* selector = controllerObject->AddComponent<engine::Selector>();
    // Taps are resolved through the map camera, the one that shows the town, and not through the
    // UI or flying object cameras.
    selector->SetCamera(world.mapCamera);
    selector->selectAgain = true;
    auto* controller = controllerObject->AddComponent<MapController>();
    // Created on the windows canvas after the backdrop and the factories, so it lies over them,
    // while the top bar with its higher order still lies over the overlay.
    SceneLoader* overlay = SceneLoader::Create(uiCanvas);
    controller->sceneLoader = engine::Ref<SceneLoader>(overlay);
    // Offered on the overlay when a launch's downloads keep failing.
    engine::Button* back = WindowLook::PrimaryButton(overlay->transform(), "BackToMapButton",
                                                     "back_to_map", {0.0f, -220.0f});
    // The listener holds a reference and not the raw pointer, because the button may outlive the
    // controller. If Get returns null, the tap does nothing.
    engine::Ref<MapController> map(controller);
    back->SetListener([map] {
        if (MapController* m = map.Get()) {
            m->BackToMap();
        }
    });
    // Hidden only after the listener is attached, so the button is complete by the time the
    // controller shows it.
    back->gameObject()->SetActive(false);
    controller->backToMapButton = engine::Ref<engine::Button>(back);
    // The camera owner and the selector are components of the controller's own object, while the
    // clouds, the sector particle, the port's red dot and the drops come from the parts built
    // above.
    controller->mapCamera = mapCamera;
    controller->tapSelect = selector;
    controller->cloudsController = engine::Ref<CloudsController>(clouds);
    controller->sectorParticle = world.sectorParticle;
    controller->notificationImage = hud.portNotification;
    controller->dropController = drops->gameObject()->GetComponent<DropController>();
}

// Nothing is built here. The lambda captures nothing and calls Build when the scene with this id
// is loaded, so each load makes a fresh set of objects.
void RegisterMapScene(engine::SceneManager& scenes) {
    scenes.RegisterScene(Config::MAP_SCENE_ID, "Map", [] { MapScene::Build(); });
}

}  // namespace game
