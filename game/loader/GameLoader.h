#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Image;
class Text;
class VideoPlayer;
}  // namespace engine

namespace game {

class AppUpdateRequiredPopup;
class MapDatabase;
class OrvoGDPRPopup;
class QuenfoldGDPRPopup;

// The loader scene's chain from start-up to the town map: post-intro video,
// consent, required-update check, content database, the map art bundles one
// by one with a progress bar, purchasing, then the map scene. Without a
// connection it shows the offline text and waits; a failed download or a
// connection change starts it again at the consent step. Only one chain runs:
// a restart while a request is in flight joins it instead of asking again.
class GameLoader final : public engine::Component {
public:
    static constexpr std::string_view MapName = "map_{0}";
    static constexpr int32_t MapVersions = 1;
    static constexpr std::string_view GDPRforOrvoKey = "GDPRforOrvo";
    static constexpr std::string_view PostIntroClip = "Video/post_intro";
    static constexpr double ConsentDelaySeconds = 1.0;
    // A manager that never reports its remote file ready holds the map back no longer.
    static constexpr double ReadyFlagsTimeoutSeconds = 10.0;
    // Failed attempts in a row after which the player is told that the content
    // server cannot be reached; the loader keeps trying all the same.
    static constexpr int32_t UnreachableAfterFailures = 3;

    enum class Phase {
        Idle,
        PostIntro,
        Consent,
        UpdateCheck,
        Content,
        MapBundle,
        MapLoad,
        Offline,
        // The save is there but cannot be read: the player is told and the game quits.
        SaveProblem,
        // The save was damaged and a new game begins: the player is told, with the
        // name of the kept copy, before the start goes on.
        SaveDamaged,
    };

    engine::Ref<engine::Image> progressImage;
    engine::Ref<engine::Text> loadingText;
    engine::Ref<engine::Text> offlineText;
    engine::Ref<engine::GameObject> loader;
    engine::Ref<engine::GameObject> loaderPanel;
    engine::Ref<QuenfoldGDPRPopup> quenfoldGDPRPopup;
    engine::Ref<OrvoGDPRPopup> orvoGDPRPopup;
    engine::Ref<AppUpdateRequiredPopup> appUpdateRequiredPopup;
    engine::Ref<engine::Text> unreachableText;
    engine::Ref<engine::GameObject> saveProblemPopup;
    engine::Ref<engine::GameObject> damagedSavePopup;
    engine::Ref<engine::Text> damagedSaveText;
    int32_t currentMapUpgrade = 0;
    engine::Ref<engine::VideoPlayer> _introVideoPlayer;
    bool enablePostIntro = true;

    // "{0}%" of fill × 100, rounded half to even.
    static std::string PercentText(float fill);
    static std::string MapBundleName(int32_t index);

    void FormatLoadingText();
    void SetProgress(float fill);
    float Progress() const;
    Phase phase() const { return phase_; }
    // Name of the map bundle asked for and not yet answered; empty when none.
    const std::string& requestedBundle() const { return requestedBundle_; }
    int32_t failedAttempts() const { return failedAttempts_; }
    // True while the chain has stopped because a retry cannot help (no room left).
    bool stoppedForGood() const { return stoppedForGood_; }

    // Steps of the chain, in order.
    void PlayPostIntro();
    void StartConsentCheck();
    void OnAcceptOrvoGDPR();
    void ContinueLoadingGame();
    void DownloadContent();
    void OnContentDownloaded(const std::string& mapId, const std::shared_ptr<MapDatabase>& content);
    void OnAssetBundleDownload(const std::string& id, float progress);
    void OnAssetBundleDownloadCompleted(const std::string& id, int32_t sceneIndex);
    void SetOfflineView();
    void OnAssetBundleDownloadError(const std::string& id);
    void OnInternetConnectionChanged();
    // The save problem popup's button.
    void QuitGame();
    // The damaged-save popup's button: the start goes on with the new game.
    void OnDamagedSaveRead();

    // The other edition's consent path: present, connected to nothing.
    void CheckQuenfoldGDPR();
    void OnRequiredQuenfoldGDPR();
    void OnNotRequiredQuenfoldGDPR();
    void OnAcceptQuenfoldGDPR();

    // True when every manager with a remote file has answered (or is absent).
    static bool AllReadyFlagsSet();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine PostIntroRoutine();
    void IntroVideoPlayerOnLoopPointReached();
    engine::Routine CheckOrvoGDPR();
    engine::Routine CheckQuenfoldGDPRRoutine();
    engine::Routine LoadMap();
    void Restart();
    void RequestMapBundle();
    void SetOnlineView();
    void AfterPostIntro();
    void ShowSaveProblem();
    void ShowDamagedSave();
    void GoOnAfterSaveCheck();
    void UpdateUnreachableText();

    Phase phase_ = Phase::Idle;
    // A content or map bundle request is out and its answer is still to come.
    bool requestInFlight_ = false;
    std::string requestedBundle_;
    int32_t failedAttempts_ = 0;
    // What the last failure was, for the words the player sees.
    int32_t failureCause_ = 0;
    std::string failureFile_;
    bool stoppedForGood_ = false;
    engine::Subscription acceptSubscription_;
    engine::Subscription quenfoldAcceptSubscription_;
    engine::Subscription preparedSubscription_;
    engine::Subscription endSubscription_;
    engine::Subscription errorSubscription_;
    std::array<engine::Subscription, 4> busSubscriptions_;
    bool listening_ = false;
};

}  // namespace game
