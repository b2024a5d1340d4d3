/*
 * Downloads one video over HTTP, stores it in the data folder and plays it from there. Start
 * launches the GetVideo routine, which waits frame by frame for the request, writes the body to
 * VideoPath and only then calls StartVideo. Failures of the download or the write are logged and
 * end the routine before playback, while errors raised by the player arrive through the
 * subscription made in Awake. The address override is shared by all instances, so it must be set
 * before Start runs to affect a test.
 */
#include "game/tools/CutsceneTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/Http.h"
#include "engine/io/IoSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VideoSurface.h"
#include "engine/video/VideoPlayer.h"
#include "game/audio/VideoSound.h"
#include "game/content/AssetBundleManager.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/ui/WindowLook.h"

namespace game {
namespace {

// A function-local static is built on first use, so the override can be set early without
// depending on the initialization order of other globals.
std::string& UrlSetting() {
    static std::string url;
    return url;
}

// Prefers the bundle manager's client and falls back to the current IoSystem's. Null means neither
// exists, which GetVideo reports as a failed download.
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

void CutsceneTest::SetVideoUrl(std::string url) {
    UrlSetting() = std::move(url);
}

std::string CutsceneTest::VideoUrl() {
    if (!UrlSetting().empty()) {
        return UrlSetting();
    }
    return Config::CUTSCENE_VIDEO_PATH() + "/" + std::string(VideoName);
}

std::filesystem::path CutsceneTest::VideoPath() {
    return AssetBundleManager::DataFolder() / std::string(VideoName);
}

void CutsceneTest::Awake() {
    // A player assigned beforehand is kept; only an empty reference is filled from the own object.
    if (!videoPlayer) {
        videoPlayer = gameObject()->GetComponent<engine::VideoPlayer>();
    }
    if (engine::VideoPlayer* player = videoPlayer.Get()) {
        errorSubscription_ = player->errorReceived.Subscribe(
            [this](engine::VideoPlayer& source, const std::string& message) {
                OnErrorReceived(source, message);
            });
    }
}

void CutsceneTest::Start() {
    StartRoutine(GetVideo());
}

// request_ is set only while a download is running, so this cancels an unfinished transfer and
// does nothing after GetVideo has cleared it.
void CutsceneTest::OnDestroy() {
    if (request_ != nullptr) {
        request_->Cancel();
        request_.reset();
    }
}

engine::Routine CutsceneTest::GetVideo() {
    const std::string url = VideoUrl();
    engine::Http* http = HttpClient();
    if (http == nullptr) {
        engine::Log::Error("File {} not found!", url);
        co_return;
    }
    std::shared_ptr<engine::HttpRequest> request = http->Get(url);
    // The member gives OnDestroy something to cancel, while the local pointer keeps the request
    // alive for reading Ok and Body after the member is reset.
    request_ = request;
    while (!request->IsDone()) {
        co_await engine::NextFrame();
    }
    request_.reset();
    if (!request->Ok()) {
        engine::Log::Error("File {} not found!", url);
        co_return;
    }
    engine::Log::Info("Download {} completed!", url);
    // Whole or not at all: a half-written file would only fail to play.
    if (engine::IoResult written =
            engine::AtomicFile::Write(VideoPath(), engine::ByteView(request->Body()));
        !written) {
        engine::Log::Error("File {} not stored: {}", VideoPath().string(), written.error);
        co_return;
    }
    StartVideo();
}

void CutsceneTest::StartVideo() {
    if (engine::VideoPlayer* player = videoPlayer.Get()) {
        // The player is given the stored file, not the web address, so this relies on the write in
        // GetVideo having succeeded.
        player->SetUrl(VideoPath().string());
        RouteVideoSound(*player);
        player->Play();
    }
}

void CutsceneTest::OnErrorReceived(engine::VideoPlayer& source, const std::string& message) {
    engine::Log::Error("Source: {} | Message: {}", source.gameObject()->name(), message);
}

CutsceneTest* CutsceneTest::BuildTemplate(engine::Transform* parent) {
    engine::Image* panel = WindowLook::Box(parent, "CutsceneTest", {0.0f, 0.0f}, {1040.0f, 700.0f},
                                           {0.1f, 0.1f, 0.1f, 0.95f});
    engine::GameObject* root = panel->gameObject();
    engine::Text* title =
        WindowLook::Label(panel->transform(), "Title", {0.0f, 310.0f}, {800.0f, 60.0f}, 36);
    title->SetText("Video test");
    title->SetColor(engine::Color::White());
    engine::Image* screen = WindowLook::Box(panel->transform(), "CutsceneTestVideo", {0.0f, -30.0f},
                                            {960.0f, 540.0f}, engine::Color::Black());
    auto* surface = screen->gameObject()->AddComponent<engine::VideoSurface>();
    auto* player = root->AddComponent<engine::VideoPlayer>();
    player->SetAspectRatio(engine::VideoPlayer::AspectRatio::FitInside);
    surface->player = engine::Ref<engine::VideoPlayer>(player);
    engine::Button* close =
        WindowLook::CloseButton(panel->transform(), "CutsceneTestCloseButton", {460.0f, 300.0f});
    // The listener holds a Ref rather than a raw pointer, so a click after the panel is gone finds
    // null and does nothing.
    engine::Ref<engine::GameObject> self(root);
    close->SetListener([self] {
        if (engine::GameObject* go = self.Get()) {
            engine::Destroy(go);
        }
    });
    // Added last, because Awake looks for the VideoPlayer on this same object and subscribes to
    // its errors.
    return root->AddComponent<CutsceneTest>();
}

}  // namespace game
