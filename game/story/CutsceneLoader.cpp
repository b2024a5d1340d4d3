/*
 * Runs one download pass for a location as a chain: LoadResources resets the counters,
 * LoadNextVideo steps to the next index and starts GetVideo for it, and GetVideo calls
 * LoadNextVideo again when its video is stored or skipped. When the index runs past the last
 * video, the bundle is requested instead. A failed download breaks the chain, so the bundle is not
 * requested, and OnVideoFailed decides whether to report it. request_ holds the transfer in
 * progress, so that a new pass or the destruction of the component can cancel it.
 */
#include "game/story/CutsceneLoader.h"

#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Http.h"
#include "engine/io/IoSystem.h"
#include "engine/io/NameValidator.h"
#include "game/content/AssetBundleManager.h"
#include "game/core/Config.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/loader/SceneLoader.h"
#include "game/map/MapController.h"
#include "game/story/CutsceneLists.h"

#include <system_error>

namespace game::Cutscene {

namespace {

// The map gives the bar equal steps for the videos and the bundle, when it
// knows how.
template <typename Map>
void SetMapSteps(Map& map, int32_t steps) {
    // This has to be a template: in an ordinary function the branch not taken would still have to
    // compile, and for a map without that method it would not.
    if constexpr (requires { map.SetCutsceneLoaderProgress(steps); }) {
        map.SetCutsceneLoaderProgress(steps);
    } else {
        engine::Log::Debug("story: the map's bar has no story steps ({} steps asked)", steps);
    }
}

// Prefers the bundle manager's client and falls back to the IoSystem's; null when neither exists.
// The caller does not own the result.
engine::Http* HttpClient() {
    if (AssetBundleManager* bundles = GameManager::AssetBundleManager.Get()) {
        if (engine::Http* http = bundles->GetHttp()) {
            return http;
        }
    }
    engine::IoSystem* io = engine::IoSystem::Current();
    return io != nullptr ? &io->http() : nullptr;
}

}  // namespace

void CutsceneLoader::Awake() {
    if (cutscenes.empty()) {
        cutscenes = CutsceneLists::LoadBuiltIn().resources;
    }
}

void CutsceneLoader::OnDestroy() {
    CancelRequest();
}

const CutsceneResourceData* CutsceneLoader::GetData(const std::string& cutsceneLocationId) const {
    for (const CutsceneResourceData& data : cutscenes) {
        if (data.Id == cutsceneLocationId) {
            return &data;
        }
    }
    return nullptr;
}

std::filesystem::path CutsceneLoader::VideoPath(const std::string& name) {
    return AssetBundleManager::DataFolder() / name;
}

std::string CutsceneLoader::VideoUrl(const std::string& name) {
    return Config::CUTSCENE_VIDEO_PATH() + "/" + name;
}

void CutsceneLoader::LoadResources(const std::string& cutsceneLocationId) {
    // One pass at a time: a new call (after a reconnection) starts over.
    StopAllRoutines();
    // The transfer is separate from the routine that waited for it, so stopping the routine is not
    // enough.
    CancelRequest();
    const CutsceneResourceData* data = GetData(cutsceneLocationId);
    if (data == nullptr) {
        engine::Log::Error("content error: the story location \"{}\" has no download entry",
                           cutsceneLocationId);
        // Without current data, a stray LoadNextVideo or GetAssetBundle call requests nothing.
        currentCutsceneData.reset();
        // Back to a fresh map rather than an overlay that never goes.
        if (MapController* map = GameManager::MapController.Get()) {
            map->ReloadMap();
        }
        return;
    }
    currentCutsceneData = *data;
    // One before the first index, as LoadNextVideo increments before it reads.
    currentVideo = -1;
    allVideos = static_cast<int32_t>(data->Videos.size());
    if (allVideos == 0) {
        GetAssetBundle();
        return;
    }
    if (MapController* map = GameManager::MapController.Get()) {
        // The bundle counts as one more step: three videos give four.
        SetMapSteps(*map, allVideos + 1);
    } else {
        GameManager::LogEmptySlot("MapController", "SetCutsceneLoaderProgress");
    }
    LoadNextVideo();
}

void CutsceneLoader::LoadNextVideo() {
    ++currentVideo;
    if (currentCutsceneData && currentVideo < allVideos) {
        StartRoutine(GetVideo());
    } else {
        GetAssetBundle();
    }
}

engine::Routine CutsceneLoader::GetVideo() {
    const int32_t index = currentVideo;
    const std::string name = currentCutsceneData->Videos[static_cast<size_t>(index)];
    // Videos and the bundle share the first half of the bar in equal steps.
    const float step = 0.5f / static_cast<float>(allVideos + 1);
    // The name becomes part of a file path and of a URL. A refused one is passed over and the pass
    // goes on.
    if (!engine::NameValidator::IsSafeName(name)) {
        engine::Log::Error("content error: story video name \"{}\" of \"{}\" refused", name,
                           currentCutsceneData->Id);
        LoadNextVideo();
        co_return;
    }
    std::error_code ec;
    // Written only whole (through a temporary file), so a stored file is complete.
    if (std::filesystem::is_regular_file(VideoPath(name), ec)) {
        SetBar(step * static_cast<float>(index + 1));
        LoadNextVideo();
        co_return;
    }
    engine::Http* http = HttpClient();
    if (http == nullptr) {
        engine::Log::Warn("story: no HTTP client for video \"{}\"", name);
        co_return;
    }
    std::shared_ptr<engine::HttpRequest> request = http->Get(VideoUrl(name));
    // The local pointer keeps the request alive across frames; the member is there for
    // CancelRequest.
    request_ = request;
    while (!request->IsDone()) {
        // With three videos a step is 0.5 / 4 = 0.125, so the second one (index 1) half fetched
        // shows 0.125 + 0.0625 = 0.1875. The last ends at 0.375, which leaves one step for the
        // bundle.
        SetBar(step * static_cast<float>(index) + step * request->Progress());
        co_await engine::NextFrame();
    }
    request_.reset();
    if (!request->Ok()) {
        engine::Log::Warn("story: video \"{}\" {}", name, engine::HttpErrorName(request->Error()));
        OnVideoFailed(request->Error() == engine::HttpError::Offline);
        co_return;
    }
    // A video that cannot be stored counts as a failed download, though not as an offline one.
    if (engine::IoResult written =
            engine::AtomicFile::Write(VideoPath(name), engine::ByteView(request->Body()));
        !written) {
        engine::Log::Warn("story: video \"{}\" could not be stored: {}", name, written.error);
        OnVideoFailed(false);
        co_return;
    }
    SetBar(step * static_cast<float>(index + 1));
    LoadNextVideo();
}

void CutsceneLoader::OnVideoFailed(bool offline) {
    // Offline, the map starts the pass again when the connection returns.
    if (offline || !GameManager::IsInternetConnection()) {
        return;
    }
    // Online it counts as a failed download of the location, which the map
    // retries and in the end gives up on.
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->DispatchAssetBundleDownloadError(currentCutsceneData->Id);
    } else {
        GameManager::LogEmptySlot("EventManager", "DispatchAssetBundleDownloadError");
    }
}

// Last stage of a pass, reached directly when the location has no videos.
void CutsceneLoader::GetAssetBundle() {
    if (!currentCutsceneData) {
        return;
    }
    if (AssetBundleManager* bundles = GameManager::AssetBundleManager.Get()) {
        bundles->Get(currentCutsceneData->AssetBundleName, 1, Config::CUTSCENE_SCENE_ID);
    } else {
        GameManager::LogEmptySlot("AssetBundleManager", "Get");
    }
}

// Without a map or its overlay the progress is dropped and the download goes on.
void CutsceneLoader::SetBar(float progress) const {
    MapController* map = GameManager::MapController.Get();
    if (map == nullptr) {
        return;
    }
    if (SceneLoader* overlay = map->sceneLoader.Get()) {
        overlay->SetLoadingAssetProgress(progress);
    }
}

void CutsceneLoader::CancelRequest() {
    if (request_ != nullptr) {
        request_->Cancel();
        request_.reset();
    }
}

}  // namespace game::Cutscene
