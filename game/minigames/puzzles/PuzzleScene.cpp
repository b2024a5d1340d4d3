/*
 * Builds the puzzle scene in code and registers it together with the component sets its templates
 * draw on. Build makes the camera and event system, then the canvas with the loading overlay, and
 * last the session object, whose creator is handed that overlay. RegisterPuzzleScene only stores a
 * function that calls Build, so registering creates none of these objects.
 */
#include "game/minigames/puzzles/PuzzleScene.h"

#include "game/minigames/jigsaw/JigsawComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Config.h"
#include "game/loader/GameSceneLoader.h"
#include "game/minigames/puzzles/PuzzleComponents.h"
#include "game/minigames/puzzles/PuzzleSessionComponents.h"
#include "game/story/CutsceneComponents.h"
#include "game/story/CutsceneCreator.h"
#include "game/story/CutsceneLoader.h"
#include "game/ui/UiCanvas.h"

namespace game {

void PuzzleScene::Build() {
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // The size is half the visible height: 1080 / 2 = 540 units above and below the centre.
    camera->SetOrthographicSize(VIEW_HEIGHT / 2.0f);
    camera->SetBackgroundColor(engine::Color::FromRgba8(24, 20, 16));

    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    // Over whatever the template draws.
    engine::RectTransform* canvas = UiCanvas::Create("PuzzleCanvas", 50);
    ::game::GameSceneLoader* overlay = ::game::GameSceneLoader::Create(canvas);

    engine::GameObject* session = engine::GameObject::Create("Puzzle");
    session->AddComponent<Cutscene::CutsceneLoader>();
    auto* creator = session->AddComponent<Cutscene::CutsceneCreator>();
    // LeaveSession later finds the overlay through this reference to show the loading screen on
    // the way to the map.
    creator->GameSceneLoader = engine::Ref<::game::GameSceneLoader>(overlay);
}

void RegisterPuzzleScene(engine::SceneManager& scenes) {
    // The sets go in before the scene, so their names are known by the time a template is read.
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Default();
    Cutscene::CutsceneComponents::Register(registry);
    Orvo::PuzzleComponents::Register(registry);
    PuzzleSessionComponents::Register(registry);
    jigsaw::JigsawComponents::Register(registry);
    scenes.RegisterScene(Config::PUZZLE_SCENE, "Puzzle", [] { PuzzleScene::Build(); });
}

}  // namespace game
