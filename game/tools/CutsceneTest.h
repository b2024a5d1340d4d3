#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class HttpRequest;
class Transform;
class VideoPlayer;
}  // namespace engine

namespace game {

// Tries video download and playback on this machine: fetches one test video
// into the data folder and plays it, logging each outcome.
class CutsceneTest final : public engine::Component {
public:
    static constexpr std::string_view VideoName = "cutscene_1.m4v";

    // The test video's address. Empty, the default, is that file in the
    // content server's cutscene folder.
    static void SetVideoUrl(std::string url);
    static std::string VideoUrl();
    // Where the download is stored.
    static std::filesystem::path VideoPath();

    // The player of its own object unless set before it wakes.
    engine::Ref<engine::VideoPlayer> videoPlayer;

    engine::Routine GetVideo();
    void StartVideo();
    void OnErrorReceived(engine::VideoPlayer& source, const std::string& message);

    // A panel with the video and a close button that ends the test.
    static CutsceneTest* BuildTemplate(engine::Transform* parent);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Subscription errorSubscription_;
    std::shared_ptr<engine::HttpRequest> request_;
};

}  // namespace game
