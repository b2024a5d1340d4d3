// The launch side of the map controller: from a paid location to its scene,
// through the location's bundle and, for hidden-object locations, its dialog video.

#include "game/map/MapController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Http.h"
#include "engine/io/IoSystem.h"
#include "engine/io/NameValidator.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/ContentManager.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/flying/FlyingObjectController.h"
#include "game/loader/SceneLoader.h"
#include "game/localization/LanguageManager.h"
#include "game/minigames/puzzles/LoadPuzzleContent.h"
#include "game/progression/challenges/ChallengeManager.h"
#include "game/save/PlayerManager.h"
#include "game/story/CutsceneLoader.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowManager.h"

#include <algorithm>
#include <cmath>

namespace game {

// Clears the map's interface, requests a location's content and then loads its scene while a
// single bar runs from 0 to 1. Launch records the id and kind and resets the attempt's state,
// DownloadLocation hands the work to the service for that kind, and the bundle callbacks either
// retry or move on to the scene. completionHandled_ closes an attempt: once it is set, further
// downloads and errors are ignored until the next Launch clears it. Where a location carries
// several flags, hidden object wins over cutscene, and cutscene over mini-game.
MapController::SceneType MapController::KindOf(const Location& location) {
    if (location.isHO) {
        return SceneType::HO;
    }
    if (location.isCutscene) {
        return SceneType::Cutscene;
    }
    if (location.isMiniGame) {
        return SceneType::Puzzle;
    }
    return SceneType::None;
}

// Picks a zero-based version. Locations of other kinds, and those with one version or none, get 0
// before the challenge is asked, which also keeps the upper clamp bound, versions - 1, from
// falling below 0.
int32_t MapController::ChooseSceneVersion(const Location& location, int32_t stars) {
    if (!location.isHO) {
        return 0;
    }
    const int32_t versions = location.hoLocation.GetVersionCount();
    if (versions <= 1) {
        return 0;
    }
    // A challenge play fixes its own version. Never a version the location does not ship.
    if (const ChallengeManager* challenges = GameManager::ChallengeManager.Get()) {
        if (std::optional<int32_t> fixed = challenges->GetSceneVersion()) {
            // With 3 versions a fixed value of 7 becomes 2, and -1 becomes 0.
            return std::clamp(*fixed, 0, versions - 1);
        }
    } else {
        GameManager::LogEmptySlot("ChallengeManager", "GetSceneVersion");
    }
    // Without a fixed version the stars are the index, capped twice: by HighestStarVersion and by
    // what the location ships. With 2 versions, 5 stars give at most 1.
    return std::clamp(std::min(stars, HighestStarVersion), 0, versions - 1);
}

// Asks the running engine whether the scene behind a kind is registered. Without an engine, or for
// a kind without a scene, the answer is false.
bool MapController::IsSceneBuilt(SceneType kind) {
    engine::Engine* engine = engine::Engine::Current();
    if (engine == nullptr) {
        return false;
    }
    switch (kind) {
        case SceneType::HO:
            return engine->scenes().HasScene(Config::GAME_SCENE_ID);
        case SceneType::Cutscene:
            return engine->scenes().HasScene(Config::CUTSCENE_SCENE_ID);
        case SceneType::Puzzle:
            return engine->scenes().HasScene(Config::PUZZLE_SCENE);
        default:
            return false;
    }
}

// True means the id may be joined to a folder and a URL; it does not say whether the file is
// already stored. Run this before DialogVideoPath, which uses the id as it is.
bool MapController::IsDownloadableDialogVideo(const std::string& videoId) {
    if (videoId.empty() || videoId == BuiltInDialogVideo) {
        return false;
    }
    // The id comes with the content and becomes a file name and a URL.
    if (!engine::NameValidator::IsSafeName(videoId)) {
        engine::Log::Warn("map: dialog video id \"{}\" is not a safe name; not fetched", videoId);
        return false;
    }
    return true;
}

// The existence check and the download both take their path from here, so a fetched video is found
// again at the next launch. Without an IO system the path is relative, as the folder stays empty.
std::filesystem::path MapController::DialogVideoPath(const std::string& videoId) {
    engine::IoSystem* io = engine::IoSystem::Current();
    std::filesystem::path folder = io != nullptr ? io->data().Root() : std::filesystem::path();
    return folder / (videoId + DialogVideoExtension);
}

void MapController::LoadHOScene(const std::string& locationId) {
    Launch(locationId, SceneType::HO);
}

void MapController::LoadCutscene(const std::string& locationId) {
    Launch(locationId, SceneType::Cutscene);
}

void MapController::LoadPuzzle(const std::string& puzzleId) {
    // Set before Launch, because Launch may start the download itself and the bar's scale depends
    // on this flag.
    loadMinigameInProgress = true;
    Launch(puzzleId, SceneType::Puzzle);
}

// The id is captured by value, since the caller's string may be gone when the delay ends. The kind
// is checked at that point too, so SceneType::None is logged only after the delay.
void MapController::StartLocation(const std::string& locationId, SceneType kind, double delay) {
    Invoke(delay, [this, locationId, kind] {
        switch (kind) {
            case SceneType::HO:
                LoadHOScene(locationId);
                break;
            case SceneType::Cutscene:
                LoadCutscene(locationId);
                break;
            case SceneType::Puzzle:
                LoadPuzzle(locationId);
                break;
            case SceneType::None:
                engine::Log::Error("map: \"{}\" is of no kind and cannot start", locationId);
                break;
        }
    });
}

// Every kind of launch passes through here. The map is made inert and the overlay shown before the
// download is requested, so an early answer already finds the loading screen in place. Each
// interface service may be missing; its step is then skipped.
void MapController::Launch(const std::string& id, SceneType kind) {
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        windows->Clear();
    }
    // The overlay covers the map; the bar above it would still take taps.
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->HideTopPanel();
    }
    SetColliderEnabledForAllSectors(false);
    if (TimeManager* timers = GameManager::TimeManager.Get()) {
        timers->Clear();
    }
    SetBar(0.0f);
    ShowBackToMap(false);
    if (SceneLoader* overlay = sceneLoader.Get()) {
        overlay->ShowLoadingScreen();
    }
    if (FlyingObjectController* flying = GameManager::FlyingObjectController.Get()) {
        flying->RemoveAllFromMap();
    } else {
        GameManager::LogEmptySlot("FlyingObjectController", "RemoveAllFromMap");
    }
    locationToDownload = id;
    locationTypeToDownload = kind;
    // State of an earlier launch must go before DownloadLocation is called: a completionHandled_
    // or downloading_ left true would make it return without requesting anything. When offline,
    // the id and kind stay recorded, so a later call to DownloadLocation can pick them up.
    failedDownloads_ = 0;
    downloading_ = false;
    completionHandled_ = false;
    if (GameManager::IsInternetConnection()) {
        DownloadLocation();
    }
}

void MapController::DownloadLocation() {
    if (locationToDownload.empty() || completionHandled_) {
        return;
    }
    // A connection change during a running download would start a second one.
    if (downloading_) {
        return;
    }
    // This call is itself the next try, so a retry still waiting on its timer would only repeat
    // it.
    CancelInvoke(retry_);
    switch (locationTypeToDownload) {
        case SceneType::Puzzle:
            // The puzzle's loader waits for its own bundle and loads scene 5 itself.
            if (LoadPuzzleContent* loader = LoadPuzzleContent::OfMap()) {
                loader->DownloadResource(locationToDownload);
            } else {
                GameManager::LogEmptySlot("UIController", "LoadPuzzleContent.DownloadResource");
            }
            return;
        case SceneType::Cutscene:
            // The story's loader fetches its videos, then its bundle; a new call starts its
            // pass over, so a retry or a reconnection never runs two at once.
            if (UIController* ui = GameManager::UIController.Get();
                ui != nullptr && ui->cutsceneLoader) {
                ui->cutsceneLoader->LoadResources(locationToDownload);
            } else {
                GameManager::LogEmptySlot("UIController", "CutsceneLoader.LoadResources");
            }
            return;
        case SceneType::None:
            return;
        case SceneType::HO:
            break;
    }
    ContentManager* content = GameManager::ContentManager.Get();
    AssetBundleManager* bundles = GameManager::AssetBundleManager.Get();
    const Location* location =
        content != nullptr
            ? content->GetLocation(GameManager::MapId, GameManager::SectorId, locationToDownload)
            : nullptr;
    // Waiting cannot cure a missing record or service, so no retry is scheduled; the player gets
    // the way back at once. downloading_ is still false here.
    if (location == nullptr || bundles == nullptr) {
        engine::Log::Error(
            "map: \"{}\" cannot download: {}", locationToDownload,
            location == nullptr ? "no such location in the sector" : "no bundle service");
        ShowBackToMap(true);
        return;
    }
    const HOLocation& ho = location->hoLocation;
    // Decided anew on each try, so a video that has been stored meanwhile is not fetched again.
    // The flag also sets how much of the bar the bundle may fill.
    loadVideo = IsDownloadableDialogVideo(ho.dialogVideoId) &&
                !std::filesystem::exists(DialogVideoPath(ho.dialogVideoId));
    // Raised before the request, so that a callback arriving from inside Get can clear it again.
    downloading_ = true;
    bundles->Get(locationToDownload, ho.GetVersionCount(), Config::GAME_SCENE_ID);
}

// From here on, bundle progress fills just the last of allSteps equal parts of the bar's first
// half.
void MapController::SetCutsceneLoaderProgress(int32_t allSteps) {
    useCutsceneLoaderProgress = true;
    cutsceneLoadingSteps = allSteps;
}

void MapController::SetBar(float progress) {
    if (SceneLoader* overlay = sceneLoader.Get()) {
        overlay->SetLoadingAssetProgress(progress);
    }
}

void MapController::OnAssetBundleDownload(const std::string& sceneId, float progress) {
    if (sceneId == AssetBundleManager::FlyingObjectAssetBundleName) {
        if (UIController* ui = GameManager::UIController.Get()) {
            ui->SetTopLoadingPanelProgress(progress);
        }
        // The overlay belongs to the launch, not to the flying objects.
        return;
    }
    if (useCutsceneLoaderProgress && cutsceneLoadingSteps > 0) {
        // With 4 steps each part is 0.125 wide, so the bundle moves the bar from 0.375 to 0.5; the
        // earlier steps own the range below. The check for a positive count above prevents a
        // division by zero.
        const float step = 0.5f / static_cast<float>(cutsceneLoadingSteps);
        SetBar(step * static_cast<float>(cutsceneLoadingSteps - 1) + step * progress);
        return;
    }
    // The scene load owns the bar's upper half. A bundle at 0.8 shows 0.4, or 0.2 when a dialog
    // video must still fill 0.25 to 0.5.
    SetBar((loadVideo && !loadMinigameInProgress ? 0.25f : 0.5f) * progress);
}

// Showing the button also restores input, as it could not be pressed otherwise. Hiding it leaves
// the input as it is.
void MapController::ShowBackToMap(bool visible) {
    if (engine::Button* button = backToMapButton.Get()) {
        button->gameObject()->SetActive(visible);
    }
    // The launch switched the input off; the overlay covers all but this button.
    if (visible) {
        if (engine::EventSystem* input = GetCurrentEventSystem()) {
            input->SetEnabled(true);
        }
    }
}

// failedDownloads_ must already count the latest failure: the third one gives exponent 2, four
// times the first delay. The clamp bounds the exponent however long the failures go on.
void MapController::ScheduleRetry() {
    // 1, 2, 4 .. 32 seconds between tries, as the bundle requests wait.
    const double delay = std::min(AssetBundleManager::RETRY_MAX_DELAY,
                                  AssetBundleManager::RETRY_FIRST_DELAY *
                                      std::ldexp(1.0, std::clamp(failedDownloads_ - 1, 0, 30)));
    // The handle holds one timer, so the old one is cancelled before it is overwritten.
    CancelInvoke(retry_);
    retry_ = Invoke(delay, [this] { DownloadLocation(); });
}

namespace {

// The loader's words for a server that does not answer, under the bar that stays.
void ShowStillTrying(SceneLoader* overlay) {
    if (overlay == nullptr) {
        return;
    }
    overlay->SetOnlineView();
    if (engine::Text* text = overlay->offlineText.Get()) {
        LanguageManager* language = GameManager::LanguageManager.Get();
        text->SetText(language != nullptr ? language->GetLockit("content_server_unreachable")
                                          : "content_server_unreachable");
        text->gameObject()->SetActive(true);
    }
}

}  // namespace

// Failures without a connection are not counted and start no timer, so being offline does not
// bring the player nearer to the back button.
void MapController::OnAssetBundleDownloadError(const std::string& sceneId) {
    if (locationToDownload.empty() || completionHandled_) {
        return;
    }
    if (locationTypeToDownload == SceneType::HO && sceneId != locationToDownload) {
        return;  // another bundle's
    }
    downloading_ = false;
    if (!GameManager::IsInternetConnection()) {
        // The connection's return restarts the download.
        return;
    }
    ++failedDownloads_;
    engine::Log::Warn("map: download of \"{}\" failed ({} in a row)", locationToDownload,
                      failedDownloads_);
    if (failedDownloads_ >= DownloadFailuresBeforeBack) {
        // The download goes on, saying so as the loader does; only the
        // player's choice ends it.
        ShowStillTrying(sceneLoader.Get());
        ShowBackToMap(true);
    }
    ScheduleRetry();
}

// Gives up the launch: the retry timer goes first, then the energy is returned, and the map is
// reloaded last.
void MapController::BackToMap() {
    CancelInvoke(retry_);
    if (launchEnergyPaid_ > 0) {
        if (PlayerManager* player = GameManager::PlayerManager.Get()) {
            player->AddResource(Config::Resources::ENERGY, launchEnergyPaid_, {}, true, true,
                                false);
        } else {
            GameManager::LogEmptySlot("PlayerManager", "AddResource");
        }
        // Zeroed so that a second call refunds nothing.
        launchEnergyPaid_ = 0;
    }
    // Nothing more of this launch may load a scene.
    completionHandled_ = true;
    ShowBackToMap(false);
    ReloadMap();
}

// Puzzles are settled before the completionHandled_ test and load no scene from here. For hidden
// objects the bundle must carry the launched id.
void MapController::OnAssetBundleDownloadCompleted(const std::string& sceneId, int32_t sceneIndex) {
    // Nothing pending: not a launch's bundle.
    if (locationToDownload.empty()) {
        return;
    }
    if (locationTypeToDownload == SceneType::Puzzle) {
        // The puzzle content loader loads its scene itself; the map only stops
        // retrying once the puzzle's own bundle is in.
        if (sceneId == locationToDownload) {
            loadMinigameInProgress = false;
            completionHandled_ = true;
            CancelInvoke(retry_);
            ShowBackToMap(false);
        }
        return;
    }
    if (completionHandled_) {
        return;  // only the first completion loads the scene
    }
    if (locationTypeToDownload == SceneType::HO && sceneId != locationToDownload) {
        return;
    }
    completionHandled_ = true;
    downloading_ = false;
    CancelInvoke(retry_);
    ShowBackToMap(false);
    // Reset first, so a cutscene or a location without a record does not inherit the previous
    // launch's version. The final value is set before either routine starts.
    GameManager::SceneVersion = 0;
    ContentManager* content = GameManager::ContentManager.Get();
    const Location* location = content != nullptr
                                   ? content->GetLocation(GameManager::MapId, GameManager::SectorId,
                                                          GameManager::LocationId)
                                   : nullptr;
    if (location != nullptr && location->isHO) {
        int32_t stars = 0;
        if (const PlayerManager* player = GameManager::PlayerManager.Get()) {
            stars = player->GetStars(GameManager::MapId, GameManager::SectorId,
                                     GameManager::LocationId);
        }
        GameManager::SceneVersion = ChooseSceneVersion(*location, stars);
        if (loadVideo) {
            StartRoutine(FetchDialogVideo(location->hoLocation.dialogVideoId, sceneIndex));
            return;
        }
    }
    StartRoutine(LoadSceneRoutine(sceneIndex));
}

// The id is taken by value because the routine runs on over many frames, where a reference into
// the content could go stale. Whatever the outcome of the fetch, the scene is loaded afterwards.
engine::Routine MapController::FetchDialogVideo(std::string videoId, int32_t sceneIndex) {
    engine::IoSystem* io = engine::IoSystem::Current();
    if (io != nullptr) {
        const std::string url = Config::DIALOG_VIDEO_URL() + "/" + videoId + DialogVideoExtension;
        // The file appears only once the whole answer is in: a cut transfer never
        // passes for a stored video.
        std::shared_ptr<engine::HttpRequest> request =
            io->http().GetToFile(url, DialogVideoPath(videoId));
        while (!request->IsDone()) {
            SetBar(0.25f + 0.25f * request->Progress());
            co_await engine::NextFrame();
        }
        if (request->Ok()) {
            SetBar(0.5f);
        } else {
            engine::Log::Warn("map: dialog video \"{}\" not fetched ({}); the dialog goes without",
                              videoId, request->ErrorMessage());
        }
    }
    co_await LoadSceneRoutine(sceneIndex);
}

engine::Routine MapController::LoadSceneRoutine(int32_t sceneIndex) {
    std::shared_ptr<engine::SceneLoadOperation> load =
        engine::Engine::Get().scenes().LoadSceneAsync(sceneIndex);
    while (!load->IsDone()) {
        // Progress of 0.9 already counts as full: 0.45 gives 0.5 + 0.5 * 0.5 = 0.75, and anything
        // above 0.9 is clamped to 1.
        SetBar(0.5f + 0.5f * std::clamp(load->Progress() / 0.9f, 0.0f, 1.0f));
        co_await engine::NextFrame();
    }
}

}  // namespace game
