#pragma once

#include "engine/core/Signal.h"
#include "engine/platform/LocalWebView.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class DeviceInfo;
class Engine;
class JsonLinesLog;
class LocalBrandedGoods;
class LocalAnalytics;
class LocalAttribution;
class LocalNotifications;
class LocalRewardedAds;
class LocalShareSheet;
class LocalSocialLogin;
class LocalStore;
class MainThreadQueue;
class Prefs;

// The outside services of the desktop build: local stand-ins whose outcomes
// come from settings or from a test's script, nothing reaching the internet.
// Their callbacks are delivered in the frame's input phase.
class PlatformServices {
public:
    struct Options {
        std::filesystem::path dataDir;      // the event log is written here
        std::filesystem::path contentRoot;  // file addresses must stay inside it
        std::string eventLogName = "analytics.jsonl";
        std::string storeOutcome = "completed";  // completed | failed | cancelled | pending
        std::string storeReceipts = "valid";     // valid | forged
        // Purchases the store holds for the game: "PRODUCT" or "PRODUCT:TRANSACTION".
        std::vector<std::string> storeDeliveries;
        std::string adOutcome = "rewarded";  // rewarded | skipped | failed
        bool adsAvailable = true;
        std::string loginOutcome = "logged_in";  // logged_in | cancelled | error
        double adPlaceholderSeconds = 0.0;       // a windowed run shows it for a moment
        LocalWebView::Opener webOpener;          // empty: the system browser
    };

    // False with a reason for an outcome word that is not one of the above.
    static bool Validate(const Options& options, std::string* error);

    PlatformServices(Engine& engine, Prefs& prefs, Options options);
    ~PlatformServices();
    PlatformServices(const PlatformServices&) = delete;
    PlatformServices& operator=(const PlatformServices&) = delete;

    static PlatformServices* Current();

    LocalStore& store() { return *store_; }
    LocalRewardedAds& ads() { return *ads_; }
    LocalAnalytics& appAnalytics() { return *appAnalytics_; }
    LocalAnalytics& gameAnalytics() { return *gameAnalytics_; }
    LocalAnalytics& engineAnalytics() { return *engineAnalytics_; }
    LocalAttribution& attribution() { return *attribution_; }
    LocalSocialLogin& social() { return *social_; }
    LocalShareSheet& share() { return *share_; }
    LocalWebView& webView() { return *webView_; }
    LocalNotifications& notifications() { return *notifications_; }
    DeviceInfo& device() { return *device_; }
    JsonLinesLog& eventLog() { return *log_; }
    LocalBrandedGoods& brandedGoods() { return *brandedGoods_; }

    void Quit();
    // Delivers the callbacks that are due; the engine's input hook calls it.
    void Step(double realSeconds);

private:
    Engine* engine_;
    std::unique_ptr<MainThreadQueue> queue_;
    std::unique_ptr<JsonLinesLog> log_;
    std::unique_ptr<LocalStore> store_;
    std::unique_ptr<LocalRewardedAds> ads_;
    std::unique_ptr<LocalAnalytics> appAnalytics_;
    std::unique_ptr<LocalAnalytics> gameAnalytics_;
    std::unique_ptr<LocalAnalytics> engineAnalytics_;
    std::unique_ptr<LocalAttribution> attribution_;
    std::unique_ptr<LocalSocialLogin> social_;
    std::unique_ptr<LocalShareSheet> share_;
    std::unique_ptr<LocalWebView> webView_;
    std::unique_ptr<LocalNotifications> notifications_;
    std::unique_ptr<DeviceInfo> device_;
    std::unique_ptr<LocalBrandedGoods> brandedGoods_;
    Subscription inputHook_;
    Subscription pauseHook_;
    PlatformServices* previous_ = nullptr;
};

}  // namespace engine
