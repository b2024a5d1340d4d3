#pragma once

#include "engine/core/Signal.h"
#include "engine/platform/EventParams.h"
#include "game/services/AnalyticsReporter.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
struct AttributionTransaction;
struct PurchaseResult;
}  // namespace engine

namespace game {

// The gateway to the outside services: starts them, records consent, shows
// rewarded videos and forwards the game's reports to the two analytics
// services and, for three reports, to the game server.
class OrvoManager final : public AnalyticsReporter {
public:
    // Settings supplied with the build; empty by default and never logged.
    struct Keys {
        std::string GameAnalyticsAndroidAppKey;
        std::string GameAnalyticsAndroidAppSecret;
        std::string GameAnalyticsIosAppKey;
        std::string GameAnalyticsIosAppSecret;
        std::string AdMediationAndroidAppKey;
        std::string AdMediationIosAppKey;
        std::string AttributionApiKey;
    };
    static void SetKeys(Keys keys);

    enum class DependencyStatus { Available, UnavailableOther };

    // Game-analytics forms of the gateway-only reports (the stand-in's event names).
    static constexpr std::string_view GaTutorialStep = "tutorial_step";
    static constexpr std::string_view GaLevelUp = "level_up";
    static constexpr std::string_view GaCurrencyAccrual = "currency_accrual";
    static constexpr std::string_view GaRealPayment = "real_payment";
    static constexpr std::string_view GaSocialConnection = "social_connection";
    static constexpr int32_t TUTORIAL_STARTED = -1;
    static constexpr int32_t TUTORIAL_FINISHED = -2;
    static constexpr int32_t TUTORIAL_SKIPPED = 0;

    static constexpr double APP_ANALYTICS_SESSION_TIMEOUT_SECONDS = 30.0 * 60.0;
    static constexpr std::string_view REWARDED_VIDEO_AD_UNIT = "rewarded_video";
    // The mediation's adapter debugging and integration check run in these builds only.
    static constexpr bool IsDevelopmentBuild() {
#ifdef NDEBUG
        return false;
#else
        return true;
#endif
    }

    // The preference the loader writes when the player accepts the consent popup.
    static constexpr std::string_view ConsentKey = "GDPRforOrvo";
    // True once the player has accepted, in this run or an earlier one.
    static bool HasConsent();

    // Starts the outside services, or, before the player has accepted, leaves
    // them for SetGDPR: until then no id, consent flag or connection leaves.
    void Init();
    // The player's consent: starts the services that waited for it, then the
    // install-attribution opt-in.
    void SetGDPR();
    // Shows a video, or runs `onUnavailableCallback` at once when none is available.
    void ShowRewardedAd(std::function<void()> onCompleteCallback,
                        std::function<void()> onIncompleteCallback,
                        std::function<void()> onUnavailableCallback);
    bool IsSupportedPlatform() const {
        return true;
    }

    void ReportEvent(const std::string& eventName, bool reportToAttribution);
    void ReportFlyingObjectSold(const std::string& flyingObjectId);
    void ReportChangeBookReward(int32_t price);
    void ReportAttemptToPurchase(const std::string& productId) override;
    void ReportPurchaseCompleted(const std::string& productId) override;
    void ReportFacebookLogin() override;
    void ReportTutorialCompleted() override;
    void ReportSkipTutorial() override;
    void ReportRewardVideoComplete() override;

    // Game-analytics only.
    void ReportTutorialStart();
    void ReportTutorialStep(int32_t step);
    void ReportLevelUp(int32_t level);
    void ReportCurrencyAccrual(int32_t amount, const std::string& currencyName);
    void ReportRealPayment(const std::string& paymentId, float inAppPrice,
                           const std::string& inAppName, const std::string& inAppCurrencyIsoCode);

    // Purchases to the install-attribution service.
    void ReportPurchaseToAttribution(const engine::PurchaseResult& purchase);
    void CompletedAndroidPurchase(const std::string& productId, const std::string& currencyCode,
                                  int32_t quantity, double unitPrice, const std::string& receipt,
                                  const std::string& signature);
    void CompletedIosPurchase(const std::string& productId, const std::string& currencyCode,
                              int32_t quantity, double unitPrice, const std::string& transactionId,
                              const std::string& receipt);

    bool AppAnalyticsInitialized() const {
        return _appAnalyticsInitialized.load(std::memory_order_acquire);
    }
    bool GameAnalyticsInitialized() const {
        return _gameAnalyticsInitialized;
    }
    bool AttributionInitialized() const {
        return _attributionInitialized;
    }
    bool HasPendingAd() const {
        return static_cast<bool>(_onAdCompleteCallback) ||
               static_cast<bool>(_onAdIncompleteCallback);
    }

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void Send(std::string_view eventName, const engine::EventParams& params) override;

private:
    // Sends one completed purchase to attribution once that service has started.
    void TrackTransaction(const engine::AttributionTransaction& t);
    void StartServices();
    void InitializeAppAnalytics();
    void InitializeGameAnalytics();
    void InitializeAttribution();
    void InitializeAdMediation();
    void SendGameAnalytics(std::string_view eventName, const engine::EventParams& params);

    void RewardedVideoAdOpenedEvent() {}
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAvailabilityChangedEvent(bool) {}
    void RewardedVideoAdStartedEvent();
    void RewardedVideoAdEndedEvent();
    void RewardedVideoAdRewardedEvent();
    void RewardedVideoAdShowFailedEvent();

    std::function<void()> _onAdCompleteCallback;
    std::function<void()> _onAdIncompleteCallback;
    DependencyStatus _dependencyStatus = DependencyStatus::UnavailableOther;
    std::atomic<bool> _appAnalyticsInitialized{false};
    bool _gameAnalyticsInitialized = false;
    bool _attributionInitialized = false;
    bool _adsMuted = false;
    bool servicesStarted_ = false;
    std::vector<engine::Subscription> adSubscriptions_;
};

}  // namespace game
