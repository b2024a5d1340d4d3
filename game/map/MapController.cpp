#include "game/map/MapController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/content/AssetManager.h"
#include "game/core/Config.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/loader/SceneLoader.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"

#include <algorithm>

namespace game {

bool MapController::IsRegistered() const {
    return GameManager::MapController == this;
}

void MapController::Awake() {
    if (!GameManager::Register(GameManager::MapController, this)) {
        engine::Log::Debug("map: a map controller is alive already, this one stays idle");
    }
}

void MapController::OnEnable() {
    if (!IsRegistered()) {
        return;
    }
    // The map starts with an empty window stack.
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        windows->ForceClear();
    }
}

void MapController::Start() {
    if (!IsRegistered()) {
        return;
    }
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->Add(EventManager::INTERNET_CONNECTION_CHANGED_EVENT, this,
                    &MapController::OnInternetConnectionChanged);
        listening_ = true;
    }
    if (AssetManager* assets = GameManager::AssetManager.Get()) {
        assets->InvokeAtlasCallbacks();
    } else {
        engine::Log::Debug("map: no asset manager, the map art is not bound");
    }
    StartGameServer();
    WindowManager* windows = GameManager::WindowManager.Get();
    UIController* ui = GameManager::UIController.Get();
    if (ui != nullptr && (windows == nullptr || !windows->HasWindows())) {
        ui->ResetTopPanel();
    }
    StartTutorial();
    startedUp_ = true;
}

void MapController::StartGameServer() {
    if (!GameManager::SimpleGameServerManager) {
        engine::Log::Debug("map: no game server client, login skipped");
        return;
    }
    if (links.isGameServerInitialised && links.isGameServerInitialised()) {
        return;
    }
    if (links.initGameServer) {
        links.initGameServer();
    }
    if (links.registerOrLogin) {
        links.registerOrLogin();
    }
}

void MapController::StartTutorial() {
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    if (tutorial == nullptr) {
        engine::Log::Debug("map: no tutorial manager, the tutorial's map start skipped");
        return;
    }
    if (links.initTutorialOnMap) {
        links.initTutorialOnMap();
    }
    if (!tutorial->IsTutorialCompleted("step1")) {
        if (UIController* ui = GameManager::UIController.Get()) {
            ui->ShowSkipTutorialWindow();
        }
    }
    auto startIf = [&](const char* done, const char* next) {
        if (tutorial->IsTutorialCompleted(done) && !tutorial->IsTutorialCompleted(next)) {
            if (links.startTutorialStep) {
                links.startTutorialStep(next);
            } else {
                engine::Log::Debug("map: tutorial {} is due but has no controller yet", next);
            }
        }
    };
    startIf("step4", "step5");
    startIf("step9", "step10");
}

void MapController::OnDestroy() {
    if (listening_) {
        if (EventManager* events = GameManager::EventManager.Get()) {
            events->Remove(EventManager::INTERNET_CONNECTION_CHANGED_EVENT, this,
                           &MapController::OnInternetConnectionChanged);
        }
        listening_ = false;
    }
}

void MapController::OnInternetConnectionChanged() {
    SceneLoader* overlay = sceneLoader.Get();
    if (!GameManager::IsInternetConnection()) {
        if (overlay != nullptr) {
            overlay->SetOfflineView();
        }
        return;
    }
    if (overlay != nullptr) {
        overlay->SetOnlineView();
    }
    DownloadLocation();
}

void MapController::DownloadLocation() {
    if (locationToDownload.empty() || locationTypeToDownload == SceneType::None) {
        return;
    }
    engine::Log::Debug("map: the download of \"{}\" is not available yet", locationToDownload);
}

void MapController::ReloadMap() {
    // A second change of language while the map reloads would load it twice.
    if (reloading_) {
        return;
    }
    reloading_ = true;
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        windows->Clear();
    }
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        timers->Clear();
    }
    if (SceneLoader* overlay = sceneLoader.Get()) {
        overlay->ShowLoadingScreen();
    }
    StartRoutine(ReloadMapRoutine());
}

engine::Routine MapController::ReloadMapRoutine() {
    std::shared_ptr<engine::SceneLoadOperation> load =
        engine::Engine::Get().scenes().LoadSceneAsync(Config::MAP_SCENE_ID);
    while (!load->IsDone()) {
        if (SceneLoader* overlay = sceneLoader.Get()) {
            overlay->SetLoadingAssetProgress(std::min(1.0f, load->Progress() / 0.9f));
        }
        co_await engine::NextFrame();
    }
}

}  // namespace game
