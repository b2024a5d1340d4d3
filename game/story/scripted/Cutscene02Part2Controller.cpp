/*
 * Plays a single video and then goes back to the map. Start shows the picture, then begins
 * playback with OnVideoEnd as the callback; a missing player leads to the same method directly.
 * OnVideoEnd marks the story completed, stops the player and loads the map scene, and its flag
 * lets that happen only once.
 */
#include "game/story/scripted/Cutscene02Part2Controller.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/video/VideoPlayer.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/story/CutsceneLoader.h"
#include "game/story/scripted/AbstractCusceneController.h"
#include "game/story/scripted/ScriptedCutscene.h"

namespace game::Cutscene {

void Cutscene02Part2Controller::Awake() {
    if (!cutsceneLoader) {
        cutsceneLoader = engine::Ref<CutsceneLoader>(
            engine::GameObject::FindObjectOfType<CutsceneLoader>(true));
    }
}

void Cutscene02Part2Controller::Start() {
    if (engine::Camera* main = engine::Camera::main()) {
        main->SetOrthographicSize(AbstractCusceneController::CameraSize(
            engine::Screen::width(), engine::Screen::height()));
    }
    // The map's music plays on under the video.
    if (videoScreen) {
        videoScreen->SetActive(true);
    }
    if (videoBlend) {
        videoBlend->SetActive(true);
    }
    if (engine::VideoPlayer* player = video.Get()) {
        ScriptedCutscene::PlayVideo(*player, 0, endSub_, errorSub_, [this] { OnVideoEnd(); });
    } else {
        engine::Log::Error("content error: story \"{}\" has no video player",
                           GameManager::LocationId);
        // Without a player no callback would ever arrive, so the scene finishes at once instead of
        // waiting forever.
        OnVideoEnd();
    }
}

void Cutscene02Part2Controller::OnVideoEnd() {
    if (finished_) {
        return;
    }
    // Set before any other work, so a repeated call can't load the map twice.
    finished_ = true;
    // The short finish, the player hidden after its watched mark.
    ScriptedCutscene::MarkCompleted();
    if (videoScreen) {
        videoScreen->SetActive(false);
    }
    if (engine::VideoPlayer* player = video.Get()) {
        player->Stop();
    }
    // This input setting is global and outlives the scene.
    engine::Input::SetMultiTouchEnabled(true);
    engine::Engine::Get().scenes().LoadSceneAsync(Config::MAP_SCENE_ID);
}

void Cutscene02Part2Controller::OnDestroy() {
    // The video callback captures this, so it must be detached before the component goes.
    endSub_.Reset();
    errorSub_.Reset();
}

}  // namespace game::Cutscene
