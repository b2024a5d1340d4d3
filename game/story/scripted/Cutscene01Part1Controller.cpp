/*
 * Plays a video, then a dialog, and ends through ScriptedCutscene::ShortFinish. Control passes by
 * callback from Start to OnVideoEnd to OnDialogComplete, while Update polls touches to turn the
 * dialog's lines between dialogStarted_ and finished_. A missing player or dialog calls the next
 * link directly, so the chain still reaches its end. SizeCameras and PlayDialog use no instance
 * state, which lets the second part of the story share them.
 */
#include "game/story/scripted/Cutscene01Part1Controller.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/video/VideoPlayer.h"
#include "game/core/GameManager.h"
#include "game/story/CutsceneLoader.h"
#include "game/story/dialog/CutsceneDialogs.h"
#include "game/story/scripted/AbstractCusceneController.h"
#include "game/story/scripted/ScriptedCutscene.h"

namespace game::Cutscene {

namespace {

void SetShown(engine::GameObject* go, bool shown) {
    if (go != nullptr) {
        go->SetActive(shown);
    }
}

}  // namespace

void Cutscene01Part1Controller::SizeCameras(engine::Camera* hud) {
    const float size =
        AbstractCusceneController::CameraSize(engine::Screen::width(), engine::Screen::height());
    if (engine::Camera* main = engine::Camera::main()) {
        main->SetOrthographicSize(size);
    }
    if (hud != nullptr) {
        hud->SetOrthographicSize(size);
    }
}

// onDone may run before this returns, so callers must set whatever state it checks before they
// call.
void Cutscene01Part1Controller::PlayDialog(::game::CutsceneDialogs* presenter, size_t index,
                                           std::function<void()> onDone) {
    const std::string id = ScriptedCutscene::DialogId(index);
    if (presenter == nullptr || id.empty()) {
        onDone();
        return;
    }
    presenter->Create(GameManager::MapId, id, onDone);
    // The lines can be judged only after Create has filled the presenter. The stored callback is
    // cleared before onDone runs here, otherwise a later touch could make the presenter report the
    // same end again.
    if (presenter->dialogs.empty()) {
        engine::Log::Error("content error: dialog \"{}\" of story \"{}\" has no lines", id,
                           GameManager::LocationId);
        presenter->onDialogsCompleted = nullptr;
        onDone();
    }
}

void Cutscene01Part1Controller::Awake() {
    if (!cutsceneLoader) {
        cutsceneLoader =
            engine::Ref<CutsceneLoader>(engine::GameObject::FindObjectOfType<CutsceneLoader>(true));
    }
}

void Cutscene01Part1Controller::Start() {
    SizeCameras(hudCamera.Get());
    SetShown(blurBlend.Get(), false);
    SetShown(videoBlend.Get(), true);
    SetShown(dialog.Get(), false);
    engine::VideoPlayer* player = videoPlayer.Get();
    // Without a player no end event would come, so the video counts as over at once.
    if (player == nullptr) {
        engine::Log::Error("story \"{}\": no video player", GameManager::LocationId);
        OnVideoEnd();
        return;
    }
    player->gameObject()->SetActive(true);
    ScriptedCutscene::PlayVideo(*player, 0, videoEndSub_, videoErrorSub_, [this] { OnVideoEnd(); });
}

void Cutscene01Part1Controller::OnVideoEnd() {
    SetShown(blurBlend.Get(), true);
    if (engine::VideoPlayer* player = videoPlayer.Get()) {
        player->gameObject()->SetActive(false);
    }
    SetShown(dialog.Get(), true);
    SetShown(videoBlend.Get(), false);
    // Opens Update to touches. It is set before PlayDialog because that call may already finish
    // the scene.
    dialogStarted_ = true;
    PlayDialog(cutsceneDialogs.Get(), 0, [this] { OnDialogComplete(); });
}

void Cutscene01Part1Controller::Update() {
    if (!dialogStarted_ || finished_ || engine::Input::touchCount() == 0) {
        return;
    }
    // Any lifted first touch turns the line; the panel has no button of its own.
    if (engine::Input::GetTouch(0).phase == engine::TouchPhase::Ended) {
        if (::game::CutsceneDialogs* presenter = cutsceneDialogs.Get()) {
            presenter->ShowNext();
        }
    }
}

void Cutscene01Part1Controller::OnDialogComplete() {
    // Touches after the last line would call back again.
    if (finished_) {
        return;
    }
    // Set before the closing steps, so Update stops passing touches on and a repeated callback
    // cannot run ShortFinish twice.
    finished_ = true;
    if (::game::CutsceneDialogs* presenter = cutsceneDialogs.Get()) {
        presenter->gameObject()->SetActive(false);
    }
    SetShown(blurBlend.Get(), false);
    ScriptedCutscene::ShortFinish();
}

// Both video callbacks capture this and must be cut off before the controller goes.
void Cutscene01Part1Controller::OnDestroy() {
    videoEndSub_.Reset();
    videoErrorSub_.Reset();
}

}  // namespace game::Cutscene
