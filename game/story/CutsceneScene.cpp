/*
 * Builds the fixed objects of the story scene in code and registers that scene with its
 * components. The creator comes last, as it relies on the loader and the overlay; the template's
 * own objects come from it.
 */
#include "game/story/CutsceneScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Config.h"
#include "game/loader/GameSceneLoader.h"
#include "game/story/CutsceneComponents.h"
#include "game/story/CutsceneCreator.h"
#include "game/story/CutsceneLoader.h"
#include "game/ui/UiCanvas.h"

namespace game {

void CutsceneScene::Build() {
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // The orthographic size is half the visible height: 1080 / 2 = 540.
    camera->SetOrthographicSize(VIEW_HEIGHT / 2.0f);
    camera->SetBackgroundColor(engine::Color::FromRgba8(12, 14, 24));

    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    // Over whatever the template draws.
    engine::RectTransform* canvas = UiCanvas::Create("CutsceneCanvas", 50);
    ::game::GameSceneLoader* overlay = ::game::GameSceneLoader::Create(canvas);

    engine::GameObject* story = engine::GameObject::Create("Cutscene");
    // Added before the creator, whose Awake searches for it to learn the atlas name.
    story->AddComponent<Cutscene::CutsceneLoader>();
    auto* creator = story->AddComponent<Cutscene::CutsceneCreator>();
    // Read by LeaveForMap, which runs from Start, so the creator's Awake can do without it.
    creator->GameSceneLoader = engine::Ref<::game::GameSceneLoader>(overlay);
}

void RegisterCutsceneScene(engine::SceneManager& scenes) {
    // LoadTemplate validates against this same registry, so this has to happen before a story
    // scene is built.
    Cutscene::CutsceneComponents::Register(engine::ComponentRegistry::Default());
    scenes.RegisterScene(Config::CUTSCENE_SCENE_ID, "Cutscene", [] { CutsceneScene::Build(); });
}

}  // namespace game
