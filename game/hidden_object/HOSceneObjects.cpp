/*
 * Builds the object graph of a hidden object scene in code, from cameras and picture effects to
 * interface canvases, controllers and scene logic. File-local helpers make the recurring pieces,
 * and one build routine calls them in sequence and gathers raw pointers in the Parts value it
 * returns. Later stages read pointers that earlier stages stored there, so the cameras come first
 * and the logic, which refers to much of the rest, comes near the end. Objects on ITEM_LAYER are
 * kept out of the main camera's mask and drawn by the item camera's layer component instead.
 * Several effects start inactive, and the scene logic or the interface controller receives
 * references to them.
 */
#include "game/hidden_object/HOSceneObjects.h"

#include "engine/core/GameObject.h"
#include "engine/input/CameraPan.h"
#include "engine/input/CameraZoom.h"
#include "engine/render/Camera.h"
#include "engine/render/DarkOverlay.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VideoSurface.h"
#include "engine/video/VideoPlayer.h"
#include "game/content/AssetManager.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/drops/SimpleDropController.h"
#include "game/hidden_object/AmbientEffects.h"
#include "game/hidden_object/FdCamera.h"
#include "game/hidden_object/Flashlight.h"
#include "game/hidden_object/FloatingText.h"
#include "game/hidden_object/FloatingTextController.h"
#include "game/hidden_object/HOEnergyPanel.h"
#include "game/hidden_object/HOMistakeScreen.h"
#include "game/hidden_object/HOSceneBuilder.h"
#include "game/hidden_object/HOSceneLogic.h"
#include "game/hidden_object/HOStartScreen.h"
#include "game/hidden_object/HOUIController.h"
#include "game/hidden_object/HOWindowsCreator.h"
#include "game/hidden_object/HoCamera.h"
#include "game/hidden_object/HoHudTemplate.h"
#include "game/hidden_object/HoObjectCounter.h"
#include "game/hidden_object/HoPanel.h"
#include "game/hidden_object/HoTapSelect.h"
#include "game/hidden_object/HoTimer.h"
#include "game/hidden_object/ItemCameraLayer.h"
#include "game/hidden_object/Material.h"
#include "game/hidden_object/PostprocessController.h"
#include "game/hidden_object/ReelCombo.h"
#include "game/hidden_object/SepiaPostprocess.h"
#include "game/hint/HintSwapper.h"
#include "game/loader/GameSceneLoader.h"
#include "game/tutorial/steps/TutorialStep2Controller.h"
#include "game/tutorial/windows/CompleteTutorialWindow.h"
#include "game/ui/MobileBlurBlend.h"
#include "game/ui/UiCanvas.h"

#include <algorithm>
#include <string>

namespace game {

namespace {

using engine::Camera;
using engine::GameObject;

// Shared depth position of the cameras. They are orthographic, so this distance does not change
// how large the picture appears.
constexpr float kCameraZ = -10.0f;
// Shows wherever a clearing camera draws nothing. Cameras made with clear set to false receive it
// too, but it has no effect on them.
const engine::Color kBackground = engine::Color::FromRgba8(30, 24, 20);

// Common setup for the scene's cameras. A higher depth renders later, so a camera stacked over
// another passes clear as false to keep the image already drawn beneath it.
Camera* MakeCamera(const char* name, float depth, uint32_t mask, bool clear) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition({0.0f, 0.0f, kCameraZ});
    auto* camera = go->AddComponent<Camera>();
    camera->SetDepth(depth);
    camera->SetCullingMask(mask);
    camera->SetClearFlags(clear ? engine::CameraClearFlags::SolidColor
                                : engine::CameraClearFlags::Nothing);
    camera->SetBackgroundColor(kBackground);
    // Taking the size from one function with the same arguments gives the cameras a matching
    // starting scale, so their views line up before anything zooms.
    camera->SetOrthographicSize(HoCamera::SizeFor(0, 0));
    return camera;
}

// Makes one half of the split view. It sees only its own side's layer, and its solid clear
// replaces the main camera's image in that half, because depth 1 renders after depth 0. Any side
// other than LEFT is handled as the right one.
FdCamera* MakeFdCamera(const char* name, FdCamera::CameraDirection side, Camera* ui) {
    const bool left = side == FdCamera::CameraDirection::LEFT;
    Camera* camera = MakeCamera(
        name, 1.0f,
        Camera::LayerBit(left ? Config::LEFT_FD_CAMERA_LAYER : Config::RIGHT_FD_CAMERA_LAYER),
        true);
    // The rectangle is x, y, width and height as fractions of the screen: the left camera covers 0
    // to 0.5 across, the right one 0.5 to 1, both at full height.
    camera->SetRect({left ? 0.0f : 0.5f, 0.0f, 0.5f, 1.0f});
    // Stays disabled at first so that the main camera's picture fills the whole screen.
    camera->SetEnabled(false);
    auto* fd = camera->gameObject()->AddComponent<FdCamera>();
    fd->direction = side;
    fd->uiCamera = engine::Ref<Camera>(ui);
    return fd;
}

// Returns the canvas's RectTransform, which is what children are parented to. Code that needs the
// engine::Canvas component has to fetch it from the game object, as the interface controller's
// wiring does.
engine::RectTransform* Canvas(const char* name, int order) {
    return UiCanvas::Create(name, order);
}

// Gives a null sprite when no asset manager is registered, so callers that read the sprite's size
// must check it first.
engine::SpritePtr UiSprite(const char* name) {
    AssetManager* assets = GameManager::AssetManager.Get();
    return assets != nullptr ? assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS, name)
                             : nullptr;
}

// A picture-world sprite, drawn over the items of its layer.
GameObject* WorldMark(const char* name, const char* sprite, float size, engine::Color color) {
    // The layer is left at its default here, unlike the hint trail, because the mark belongs to
    // the picture and has to pan and zoom with it.
    GameObject* go = GameObject::Create(name);
    auto* renderer = go->AddComponent<engine::SpriteRenderer>(UiSprite(sprite));
    renderer->SetColor(color);
    // Forty above the ambient effects but ten below the flashlight's darkness, so in a dark
    // picture the mark is covered by the overlay outside the lit circle.
    renderer->SetSortingOrder(AmbientEffects::SORTING_ORDER + 40);
    if (renderer->sprite()) {
        // Scales by width alone and uses the same factor for height, which keeps the proportions.
        // With size 180 and a sprite 60 units wide the factor is 3. The lower bound of 1 prevents
        // a division by zero for an empty sprite, and without a sprite the scale is left alone.
        const float scale = size / std::max(1.0f, renderer->sprite()->bounds().x);
        go->transform()->SetLocalScale({scale, scale, 1.0f});
    }
    go->SetActive(false);
    return go;
}

// The trail that flies from the hint button to a hinted item, over the interface.
GameObject* HintTrail() {
    GameObject* go = GameObject::Create("HintTrail");
    go->SetLayer(HOSceneObjects::ITEM_LAYER);
    auto* particles = go->AddComponent<engine::ParticleSystem>();
    particles->sprite = UiSprite("ho_particle");
    // At 90 particles a second living 0.45 seconds, about 40 are alive at once. Each drifts at
    // most 13.5 units at speed 30, so the trail stays narrow around its path.
    particles->rate = 90.0f;
    particles->lifetime = 0.45f;
    particles->speed = 30.0f;
    particles->startSize = 34.0f;
    particles->endSize = 6.0f;
    particles->startColor = {1.0f, 0.92f, 0.55f, HOSceneLogic::HINT_TRAIL_ALPHA};
    // Alpha falls to zero by the end of a particle's life, so particles fade out rather than
    // vanish abruptly.
    particles->endColor = {1.0f, 0.7f, 0.3f, 0.0f};
    particles->blend = engine::BlendMode::Additive;
    go->SetActive(false);
    return go;
}

// One of the two rings under the hint button whose arc shows a refill.
engine::ParticleSystem* HintArc(const char* name) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(HOSceneObjects::ITEM_LAYER);
    auto* particles = go->AddComponent<engine::ParticleSystem>();
    particles->sprite = UiSprite("ho_particle");
    // The rings must stay still until something starts them, since their object, unlike the
    // trail's, is left active.
    particles->playOnAwake = false;
    // Starts as a full circle.
    particles->arcDegrees = 360.0f;
    particles->blend = engine::BlendMode::Additive;
    return particles;
}

}  // namespace

// Creates the scene in dependency order and returns pointers to its main parts. Moving a block
// above the one that fills a pointer it reads would hand on an unset value.
HOSceneObjects::Parts HOSceneObjects::Build() {
    Parts parts;

    // The picture's main camera: pinch, pan, the start effect, the dialog video.
    const uint32_t pictureMask =
        ~(Camera::LayerBit(Config::LEFT_FD_CAMERA_LAYER) |
          Camera::LayerBit(Config::RIGHT_FD_CAMERA_LAYER) | Camera::LayerBit(ITEM_LAYER));
    // The mask is an inversion: the main camera draws every layer except the two split view layers
    // and ITEM_LAYER. A newly added layer therefore shows up in the picture unless it is excluded
    // here as well.
    parts.mainCamera = MakeCamera("MainCamera", 0.0f, pictureMask, true);
    GameObject* main = parts.mainCamera->gameObject();
    main->SetTag("MainCamera");
    main->AddComponent<engine::CameraPan>();
    main->AddComponent<engine::CameraZoom>();
    main->AddComponent<engine::VideoPlayer>();
    auto* sepia = main->AddComponent<SepiaPostprocess>();
    // The effect exists from the start but is switched off. The postprocess controller gets a
    // pointer to it below.
    sepia->SetEnabled(false);
    auto* postprocess = main->AddComponent<PostprocessController>();
    postprocess->_sepiaPostprocess = sepia;

    // Taken items are drawn over the interface by the item camera.
    parts.itemCamera = MakeCamera("ItemCamera", 2.0f, 0, false);
    // The camera itself has an empty mask and draws nothing. The real mask sits on this component
    // together with a sort order, which lets the items be placed among the canvases rather than
    // beneath them all.
    auto* itemLayer = parts.itemCamera->gameObject()->AddComponent<ItemCameraLayer>();
    itemLayer->cullingMask = Camera::LayerBit(ITEM_LAYER);
    itemLayer->sortOrder = ITEM_CAMERA_ORDER;
    // Also has an empty mask. It is passed to the picture camera and both split view cameras as
    // their interface camera, so it must exist before any of them is set up.
    parts.uiCamera = MakeCamera("UICamera", 3.0f, 0, false);

    parts.hoCamera = main->AddComponent<HoCamera>();
    parts.hoCamera->uiCamera = engine::Ref<Camera>(parts.uiCamera);
    parts.hoCamera->itemCamera = engine::Ref<Camera>(parts.itemCamera);

    parts.fdLeftCamera =
        MakeFdCamera("FdLeftCamera", FdCamera::CameraDirection::LEFT, parts.uiCamera);
    parts.fdRightCamera =
        MakeFdCamera("FdRightCamera", FdCamera::CameraDirection::RIGHT, parts.uiCamera);

    // A dark picture is lit only around the light.
    GameObject* light = GameObject::Create("Flashlight");
    light->transform()->SetPosition({0.0f, 0.0f, Flashlight::LIGHT_Z_POSITION});
    auto* darkness = light->AddComponent<engine::DarkOverlay>();
    darkness->SetRadius(230.0f);
    // Ten above the hint and wrong tap marks, so the darkness covers them along with the picture.
    darkness->SetSortingOrder(AmbientEffects::SORTING_ORDER + 50);
    parts.flashlight = light->AddComponent<Flashlight>();
    // Inactive at first, so an ordinary picture is not darkened.
    light->SetActive(false);

    GameObject* builderObject = GameObject::Create("HOSceneBuilder");
    parts.builder = builderObject->AddComponent<HOSceneBuilder>();
    // Stores the function itself, without calling it, so no item template is built at this point.
    // The ambient effect templates below, by contrast, are made right away.
    parts.builder->itemTemplate = &HOSceneBuilder::BuildItemTemplate;
    parts.builder->lightMaterial = Material::Load("Materials/LightMaterial");
    for (const AmbientEffects::Entry& e : AmbientEffects::Table()) {
        // Keyed by the table's field name, so a repeated name would replace the earlier template.
        parts.builder->particleTemplates[std::string(e.field)] =
            AmbientEffects::TemplateFor(e.field);
    }

    GameObject* floating = GameObject::Create("FloatingTextController");
    parts.floatingTexts = floating->AddComponent<FloatingTextController>();
    parts.floatingTexts->floatingTextTemplate = &FloatingText::BuildTemplate;

    parts.hudCanvas = Canvas("HUDCanvas", HUD_ORDER);
    parts.panel = HoHudTemplate::BuildPanel(parts.hudCanvas);
    parts.reel = HoHudTemplate::BuildReel(parts.hudCanvas);
    parts.timer = HoHudTemplate::BuildTimer(parts.hudCanvas);
    parts.counter = HoHudTemplate::BuildCounter(parts.hudCanvas);
    parts.multiplierBadge = HoHudTemplate::BuildMultiplierBadge(parts.hudCanvas);
    engine::Button* pause = HoHudTemplate::BuildPauseButton(parts.hudCanvas);
    parts.pauseButton = pause->gameObject();
    // Looks the controller up at the moment of the tap, because it is created further down and
    // does not exist yet. If none is registered, the tap does nothing.
    pause->SetListener([] {
        if (HOUIController* ui = GameManager::HOUIController.Get()) {
            ui->ShowPauseWindow();
        }
    });
    parts.hintPanel = HoHudTemplate::BuildHintPanel(parts.hudCanvas);
    HOEnergyPanel* energy = HOEnergyPanel::BuildTemplate(parts.hudCanvas);
    // Both anchors sit at the middle of the top edge, so the panel keeps its place relative to
    // that point at any screen width: 420 units to the left and 62 down.
    static_cast<engine::RectTransform*>(energy->transform())
        ->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    static_cast<engine::RectTransform*>(energy->transform())
        ->SetAnchoredPosition({-420.0f, -62.0f});

    // The reel's spark: particles drawn by the item camera over the bar.
    GameObject* spark = GameObject::Create("ReelSpark");
    spark->SetLayer(ITEM_LAYER);
    auto* sparkParticles = spark->AddComponent<engine::ParticleSystem>();
    if (AssetManager* assets = GameManager::AssetManager.Get()) {
        sparkParticles->sprite =
            assets->GetSprite(ResourceLoader::LoaderType::UI_ELEMENTS, "ho_particle");
    }
    // At 25 particles a second living 0.6 seconds, about 15 are alive at once, each moving up to
    // 36 units.
    sparkParticles->rate = 25.0f;
    sparkParticles->lifetime = 0.6f;
    sparkParticles->speed = 60.0f;
    sparkParticles->startSize = 14.0f;
    sparkParticles->endSize = 4.0f;
    sparkParticles->startColor = {1.0f, 0.9f, 0.5f, 1.0f};
    sparkParticles->endColor = {1.0f, 0.6f, 0.2f, 0.0f};
    sparkParticles->blend = engine::BlendMode::Additive;
    // Keeps the spark quiet until it is started; the reel holds the reference for that.
    sparkParticles->playOnAwake = false;
    parts.reel->_particle = engine::Ref<engine::ParticleSystem>(sparkParticles);

    parts.foregroundCanvas = Canvas("ForegroundCanvas", FOREGROUND_ORDER);
    engine::RectTransform::Create("Foreground", parts.foregroundCanvas)->StretchToParent();
    // Reel rewards fly from the picture off the screen.
    engine::RectTransform* drops = engine::RectTransform::Create("Drops", parts.foregroundCanvas);
    drops->StretchToParent();
    parts.drops = drops->gameObject()->AddComponent<SimpleDropController>();

    parts.hintTrail = HintTrail();
    parts.hintMarker = WorldMark("HintMarker", "ho_particle", 180.0f, {1.0f, 0.9f, 0.5f, 0.9f});
    parts.wrongTapMark = WorldMark("WrongTap", "icon_close", 70.0f, engine::Color::White());
    engine::ParticleSystem* arc1 = HintArc("UnderHintParticles1");
    engine::ParticleSystem* arc2 = HintArc("UnderHintParticles2");

    parts.windowsCanvas = Canvas("WindowsCanvas", WINDOWS_ORDER);
    // Dialog videos play behind the windows.
    engine::RectTransform* video =
        engine::RectTransform::Create("VideoSurface", parts.windowsCanvas);
    video->StretchToParent();
    auto* videoImage = video->gameObject()->AddComponent<engine::Image>();
    // The surface covers the whole canvas, so it must let taps through to what lies under it.
    videoImage->raycastTarget = false;
    auto* surface = video->gameObject()->AddComponent<engine::VideoSurface>();
    // The player was added to the main camera's object earlier. This surface only shows its
    // output, so the lookup depends on that component being there.
    surface->player = engine::Ref<engine::VideoPlayer>(main->GetComponent<engine::VideoPlayer>());
    engine::RectTransform* blend =
        engine::RectTransform::Create("MobileBlurBlend", parts.windowsCanvas);
    blend->StretchToParent();
    // Black at 55 percent opacity, which dims the picture while the blend is active.
    blend->gameObject()->AddComponent<engine::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.55f});
    auto* blur = blend->gameObject()->AddComponent<MobileBlurBlend>();
    blur->blurCamera = engine::Ref<Camera>(parts.mainCamera);
    // Hidden until needed. The interface controller receives the reference below.
    blend->gameObject()->SetActive(false);
    parts.mistakeScreen = HoHudTemplate::BuildMistakeScreen(parts.windowsCanvas);
    parts.startScreen =
        HOStartScreen::BuildTemplate(parts.windowsCanvas)->GetComponent<HOStartScreen>();
    engine::RectTransform* factory =
        engine::RectTransform::Create("HOWindowsCreator", parts.windowsCanvas);
    factory->StretchToParent();
    parts.windowsCreator = factory->gameObject()->AddComponent<HOWindowsCreator>();
    parts.windowsCreator->windows = HOWindowsCreator::DefaultTemplates();
    // Created last on this canvas, after the windows factory, so that it comes later among the
    // siblings and covers the windows.
    parts.loader = GameSceneLoader::Create(parts.windowsCanvas);

    GameObject* uiObject = GameObject::Create("HOUIController");
    parts.ui = uiObject->AddComponent<HOUIController>();
    parts.ui->windowsCreator = engine::Ref<HOWindowsCreator>(parts.windowsCreator);
    parts.ui->hudCanvas =
        engine::Ref<engine::Canvas>(parts.hudCanvas->gameObject()->GetComponent<engine::Canvas>());
    parts.ui->hoStartScreen = engine::Ref<HOStartScreen>(parts.startScreen);
    parts.ui->hoMistakeScreen = engine::Ref<HOMistakeScreen>(parts.mistakeScreen);
    parts.ui->windowsCanvas = engine::Ref<engine::Canvas>(
        parts.windowsCanvas->gameObject()->GetComponent<engine::Canvas>());
    parts.ui->foregroundCanvas = engine::Ref<GameObject>(parts.foregroundCanvas->gameObject());
    parts.ui->gameSceneLoader = engine::Ref<GameSceneLoader>(parts.loader);
    parts.ui->blurBlend = engine::Ref<MobileBlurBlend>(blur);
    parts.ui->pauseButton = engine::Ref<GameObject>(parts.pauseButton);

    // The tutorial's scene step and the confirmation to skip the rest, over
    // the windows (whose own steps it must cover).
    engine::RectTransform* tutorialCanvas = Canvas("TutorialCanvas", TUTORIAL_ORDER);
    // The hint panel's first child is taken as the real hint button. An empty panel gives null
    // here, and the scene logic's reference to the same child is then left unset.
    GameObject* realHint =
        parts.hintPanel->childCount() > 0 ? parts.hintPanel->GetChild(0)->gameObject() : nullptr;
    TutorialStep2Controller::BuildTemplate(tutorialCanvas, realHint);
    GameObject* completeTutorial = CompleteTutorialWindow::BuildTemplate(tutorialCanvas);
    parts.ui->completeTutorialWindow = engine::Ref<CompleteTutorialWindow>(
        completeTutorial->GetComponent<CompleteTutorialWindow>());

    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();

    GameObject* logicObject = GameObject::Create("HOSceneLogic");
    parts.logic = logicObject->AddComponent<HOSceneLogic>();
    // Shares the logic's game object, so the two can find each other as sibling components. It is
    // not recorded in Parts.
    logicObject->AddComponent<HoTapSelect>();
    parts.logic->hoPanel = engine::Ref<HoPanel>(parts.panel);
    parts.logic->hoCamera = engine::Ref<HoCamera>(parts.hoCamera);
    parts.logic->_reelCombo = engine::Ref<ReelCombo>(parts.reel);
    parts.logic->_hoTimer = engine::Ref<HoTimer>(parts.timer);
    parts.logic->hoObjectCounter = engine::Ref<HoObjectCounter>(parts.counter);
    parts.logic->fdLeftCamera = engine::Ref<FdCamera>(parts.fdLeftCamera);
    parts.logic->fdRightCamera = engine::Ref<FdCamera>(parts.fdRightCamera);
    parts.logic->flashLight = engine::Ref<Flashlight>(parts.flashlight);
    parts.logic->floatingTextController = engine::Ref<FloatingTextController>(parts.floatingTexts);
    parts.logic->_simpleDropController = engine::Ref<SimpleDropController>(parts.drops);
    parts.logic->hintTrailObject = engine::Ref<GameObject>(parts.hintTrail);
    parts.logic->hintEndingObject = engine::Ref<GameObject>(parts.hintMarker);
    parts.logic->wrongTapObject = engine::Ref<GameObject>(parts.wrongTapMark);
    parts.logic->underHintParticleSystem1 = engine::Ref<engine::ParticleSystem>(arc1);
    parts.logic->underHintParticleSystem2 = engine::Ref<engine::ParticleSystem>(arc2);
    if (parts.hintPanel->childCount() > 0) {
        // The checked cast yields null if the child is not a RectTransform, rather than a pointer
        // of the wrong type.
        parts.logic->mainHintRectTransform = engine::Ref<engine::RectTransform>(
            dynamic_cast<engine::RectTransform*>(parts.hintPanel->GetChild(0)));
    }
    parts.logic->hintSwapper = engine::Ref<HintSwapper>(
        parts.hintPanel->gameObject()->GetComponentInChildren<HintSwapper>(true));
    parts.logic->hintCanvasGroup = engine::Ref<engine::CanvasGroup>(
        parts.hintPanel->gameObject()->GetComponent<engine::CanvasGroup>());
    parts.logic->pauseButtonImage =
        engine::Ref<engine::Image>(parts.pauseButton->GetComponent<engine::Image>());
    parts.logic->comboMultiplier = engine::Ref<GameObject>(parts.multiplierBadge);
    parts.logic->comboMultiplierText = engine::Ref<engine::Text>(
        parts.multiplierBadge->GetComponentInChildren<engine::Text>(true));
    // The logic and the split view cameras refer to each other. The cameras had to exist first, so
    // their half of the link can be filled in only now.
    parts.fdLeftCamera->hoSceneLogic = engine::Ref<HOSceneLogic>(parts.logic);
    parts.fdRightCamera->hoSceneLogic = engine::Ref<HOSceneLogic>(parts.logic);
    return parts;
}

}  // namespace game
