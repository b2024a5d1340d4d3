/*
 * Connects the game to app analytics, game analytics, install attribution and rewarded ads. Init
 * starts them if consent is already stored; otherwise SetGDPR does so later, and a shared flag
 * keeps the start from running twice. Reports then fan out: Send reaches both analytics services,
 * some reports go to game analytics alone, and a few also reach attribution or the game server.
 * Reports made before their service is ready are dropped. Ad events come back through
 * subscriptions that mute the sound and run the callbacks stored by ShowRewardedAd.
 */
#include "game/services/OrvoManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/io/IoSystem.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Attribution.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/LocalAnalytics.h"
#include "engine/platform/LocalAttribution.h"
#include "engine/platform/LocalRewardedAds.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Store.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/services/SimpleGameServerManager.h"

#include <nlohmann/json.hpp>

namespace game {
namespace {

// A function-local static, created on first use, so the keys can be set before any OrvoManager
// exists.
OrvoManager::Keys& BuildKeys() {
    static OrvoManager::Keys keys;
    return keys;
}

engine::PlatformServices* Platform() {
    return engine::PlatformServices::Current();
}

SimpleGameServerManager* GameServer() {
    return GameManager::SimpleGameServerManager.Get();
}

}  // namespace

// Replaces the whole set. A key is read when its service starts, so this has to be called before
// Init or SetGDPR; the ad key is not read again afterwards.
void OrvoManager::SetKeys(Keys keys) {
    BuildKeys() = std::move(keys);
}

void OrvoManager::Awake() {
    if (!GameManager::Register(GameManager::OrvoManager, this)) {
        return;
    }
}

bool OrvoManager::HasConsent() {
    engine::IoSystem* io = engine::IoSystem::Current();
    // The key's presence is what counts, whatever value is stored under it. Without an IO system
    // the answer is no, so the services stay off.
    return io != nullptr && io->prefs().HasKey(ConsentKey);
}

void OrvoManager::Init() {
    if (Platform() == nullptr) {
        engine::Log::Debug("OrvoManager: no platform services; the outside services stay off");
        return;
    }
    if (!HasConsent()) {
        engine::Log::Info("OrvoManager: the outside services wait for the player's consent");
        return;
    }
    StartServices();
}

// Both callers, Init and SetGDPR, have checked that platform services exist; the initializers
// below use them without checking again.
void OrvoManager::StartServices() {
    if (servicesStarted_) {
        return;
    }
    // Set before the starts, so a call arriving while they run returns at once. OnApplicationPause
    // also reads it to decide whether attribution may reconnect.
    servicesStarted_ = true;
    // Each start is begun without waiting for the one before.
    InitializeAppAnalytics();
    InitializeGameAnalytics();
    InitializeAttribution();
    InitializeAdMediation();
}

void OrvoManager::InitializeAppAnalytics() {
    engine::PlatformServices* platform = Platform();
    std::string deviceId = platform->device().InstallId();
    engine::Ref<OrvoManager> self(this);
    // The answer may come after this object or the platform services are gone, so both are looked
    // up again inside. The install id is captured by value for the same reason.
    platform->appAnalytics().Initialize([self, deviceId](bool ready) {
        engine::PlatformServices* p = Platform();
        if (!self || p == nullptr) {
            return;
        }
        self->_dependencyStatus =
            ready ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
        // On failure the flag stays false, and Send keeps skipping app analytics while game
        // analytics goes on working.
        if (!ready) {
            return;
        }
        engine::LocalAnalytics& app = p->appAnalytics();
        app.SetAnalyticsCollectionEnabled(true);
        app.SetUserProperty("sign_up_method", "Google");
        app.SetUserId(deviceId);
        // The constant is 30 * 60, so a session times out after 1800 seconds.
        app.SetSessionTimeoutDuration(APP_ANALYTICS_SESSION_TIMEOUT_SECONDS);
        // Last: the report methods read this flag and then use the service.
        self->_appAnalyticsInitialized.store(true, std::memory_order_release);
    });
}

void OrvoManager::InitializeGameAnalytics() {
    engine::LocalAnalytics& ga = Platform()->gameAnalytics();
    ga.SetUserId(Platform()->device().InstallId());
    ga.Initialize({});
    // Set straight after the call, without a ready callback as in app analytics, so events are
    // passed on from here on.
    _gameAnalyticsInitialized = true;
}

void OrvoManager::InitializeAttribution() {
    // Also runs on each resume once the services have started, so Connect is called many times in
    // one run.
    Platform()->attribution().Connect(BuildKeys().AttributionApiKey);
    _attributionInitialized = true;
}

void OrvoManager::InitializeAdMediation() {
    engine::LocalRewardedAds& ads = Platform()->ads();
    // Consent here is the mediation's own flag, on whatever the player answers
    // later; the player's answer goes to attribution only (SetGDPR).
    ads.SetConsent(true);
    ads.SetMetaData("do_not_sell", "true");
    ads.Init(BuildKeys().AdMediationAndroidAppKey, {std::string(REWARDED_VIDEO_AD_UNIT)});
    ads.ShouldTrackNetworkState(true);
    // Old subscriptions are dropped before new ones are added, so a repeated call would not leave
    // two sets of handlers.
    adSubscriptions_.clear();
    engine::Ref<OrvoManager> self(this);
    // Wraps a handler without parameters so that it runs only while this object exists. Signals
    // that carry an argument don't fit this shape and get their own lambdas below.
    auto guard = [self](void (OrvoManager::*handler)()) {
        return [self, handler] {
            if (self) {
                (self.Get()->*handler)();
            }
        };
    };
    adSubscriptions_.push_back(
        ads.opened.Subscribe(guard(&OrvoManager::RewardedVideoAdOpenedEvent)));
    adSubscriptions_.push_back(
        ads.closed.Subscribe(guard(&OrvoManager::RewardedVideoAdClosedEvent)));
    adSubscriptions_.push_back(ads.availabilityChanged.Subscribe([self](bool available) {
        if (self) {
            self->RewardedVideoAvailabilityChangedEvent(available);
        }
    }));
    adSubscriptions_.push_back(
        ads.started.Subscribe(guard(&OrvoManager::RewardedVideoAdStartedEvent)));
    adSubscriptions_.push_back(ads.ended.Subscribe(guard(&OrvoManager::RewardedVideoAdEndedEvent)));
    adSubscriptions_.push_back(ads.rewarded.Subscribe([self](const std::string&) {
        if (self) {
            self->RewardedVideoAdRewardedEvent();
        }
    }));
    adSubscriptions_.push_back(ads.showFailed.Subscribe([self](const std::string&) {
        if (self) {
            self->RewardedVideoAdShowFailedEvent();
        }
    }));
    if (IsDevelopmentBuild()) {
        ads.SetAdaptersDebug(true);
        ads.ValidateIntegration();
    }
}

// StartServices comes first so that attribution is connected before it receives the opt-in. If the
// services are already running, only the opt-in is sent. Storing the consent is not done here.
void OrvoManager::SetGDPR() {
    if (engine::PlatformServices* p = Platform()) {
        StartServices();
        p->attribution().SetOptIn(true);
    }
}

void OrvoManager::ShowRewardedAd(std::function<void()> onCompleteCallback,
                                 std::function<void()> onIncompleteCallback,
                                 std::function<void()> onUnavailableCallback) {
    engine::PlatformServices* p = Platform();
    // This path leaves before the stored callbacks are touched, so a pair still pending from an
    // earlier video survives it.
    if (p == nullptr || !p->ads().IsRewardedVideoAvailable()) {
        if (onUnavailableCallback) {
            onUnavailableCallback();
        }
        return;
    }
    // A pair still pending is replaced, never called.
    _onAdCompleteCallback = std::move(onCompleteCallback);
    _onAdIncompleteCallback = std::move(onIncompleteCallback);
    // The callbacks are stored before this call because the ad events that use them may follow at
    // any time after it.
    p->ads().ShowRewardedVideo("DefaultRewardedVideo");
}

void OrvoManager::RewardedVideoAdStartedEvent() {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->MuteAll();
    }
    // Set even when there is no audio manager: the flag records that a video started without a
    // matching end, which the closed handler relies on.
    _adsMuted = true;
}

void OrvoManager::RewardedVideoAdEndedEvent() {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->UnmuteAll();
    }
    _adsMuted = false;
}

void OrvoManager::RewardedVideoAdClosedEvent() {
    // A video closed early never sends "ended": without this the game stays muted.
    if (_adsMuted) {
        // After started then closed, the flag is still true and the sound is restored here. After
        // started, ended, closed it is already false, so UnmuteAll is not called a second time.
        RewardedVideoAdEndedEvent();
    }
}

void OrvoManager::RewardedVideoAdRewardedEvent() {
    // Moved to a local and both members emptied before the call, because the callback may itself
    // call ShowRewardedAd. Clearing afterwards would wipe the pair that call had just stored.
    std::function<void()> complete = std::move(_onAdCompleteCallback);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly;
    // HasPendingAd depends on that.
    _onAdCompleteCallback = {};
    _onAdIncompleteCallback = {};
    if (complete) {
        complete();
    }
}

void OrvoManager::RewardedVideoAdShowFailedEvent() {
    // Same order as in the rewarded handler: take the callback, empty the pair, then call, so the
    // callback can start another video.
    std::function<void()> incomplete = std::move(_onAdIncompleteCallback);
    _onAdCompleteCallback = {};
    _onAdIncompleteCallback = {};
    if (incomplete) {
        incomplete();
    }
}

void OrvoManager::OnApplicationPause(bool paused) {
    engine::PlatformServices* p = Platform();
    if (p == nullptr) {
        return;
    }
    // The ads hear of pause and resume even if the services have not been started.
    p->ads().SetAppPaused(paused);
    // Before consent attribution is not connected, on a resume neither.
    if (!paused && servicesStarted_) {
        InitializeAttribution();
    }
}

void OrvoManager::SendGameAnalytics(std::string_view eventName, const engine::EventParams& params) {
    if (_gameAnalyticsInitialized) {
        if (engine::PlatformServices* p = Platform()) {
            p->gameAnalytics().LogEvent(eventName, params);
        }
    }
}

void OrvoManager::Send(std::string_view eventName, const engine::EventParams& params) {
    engine::PlatformServices* p = Platform();
    if (p == nullptr) {
        return;
    }
    // A service not ready yet misses the report; nothing is queued.
    if (AppAnalyticsInitialized()) {
        // The acquire load in this test pairs with the release store that ends the initialize
        // callback, so the user id and timeout set there are in place before the first event, even
        // if the callback ran on another thread.
        p->appAnalytics().LogEvent(eventName, params);
    }
    SendGameAnalytics(eventName, params);
}

// An empty name is dropped before any service sees it. Attribution gets the name without
// parameters, and only if the caller asks for it and the service has been started.
void OrvoManager::ReportEvent(const std::string& eventName, bool reportToAttribution) {
    if (eventName.empty()) {
        return;
    }
    Send(eventName, {});
    if (_attributionInitialized && reportToAttribution) {
        if (engine::PlatformServices* p = Platform()) {
            p->attribution().TrackEvent(eventName);
        }
    }
}

void OrvoManager::ReportFlyingObjectSold(const std::string& flyingObjectId) {
    SendOne(FlyingObjectSold, FlyingObjectIdParam, flyingObjectId);
}

void OrvoManager::ReportChangeBookReward(int32_t price) {
    SendOne(ChangeBookReward, PriceParam, static_cast<int64_t>(price));
}

void OrvoManager::ReportAttemptToPurchase(const std::string& productId) {
    AnalyticsReporter::ReportAttemptToPurchase(productId);
    // The server report is independent of the analytics ones: it is sent even if no analytics
    // service is ready, and skipped if the server manager's slot is empty.
    if (SimpleGameServerManager* server = GameServer()) {
        server->TrackEvent(SimpleGameServerManager::ServerEvent::AttemptToPurchase);
    }
}

void OrvoManager::ReportPurchaseCompleted(const std::string& productId) {
    AnalyticsReporter::ReportPurchaseCompleted(productId);
    if (SimpleGameServerManager* server = GameServer()) {
        server->AddPurchaseCompleted(productId);
    }
}

void OrvoManager::ReportRewardVideoComplete() {
    // False keeps this event away from attribution.
    ReportEvent(std::string(RewardedVideoComplete), false);
    if (SimpleGameServerManager* server = GameServer()) {
        server->TrackEvent(SimpleGameServerManager::ServerEvent::RewardedAds);
    }
}

void OrvoManager::ReportFacebookLogin() {
    // Game analytics gets this extra event in its own form, in addition to what the base class
    // reports.
    SendGameAnalytics(GaSocialConnection, {{"network", std::string("facebook")}});
    AnalyticsReporter::ReportFacebookLogin();
}

void OrvoManager::ReportTutorialCompleted() {
    ReportTutorialStep(TUTORIAL_FINISHED);
    AnalyticsReporter::ReportTutorialCompleted();
}

void OrvoManager::ReportSkipTutorial() {
    ReportTutorialStep(TUTORIAL_SKIPPED);
    AnalyticsReporter::ReportSkipTutorial();
}

void OrvoManager::ReportTutorialStart() {
    ReportTutorialStep(TUTORIAL_STARTED);
}

// Real steps and markers share one field: -1 means started, -2 finished and 0 skipped. Numbering
// of real steps must therefore avoid these values; a step passed as 0 reads as a skip.
void OrvoManager::ReportTutorialStep(int32_t step) {
    SendGameAnalytics(GaTutorialStep, {{"step", static_cast<int64_t>(step)}});
}

void OrvoManager::ReportLevelUp(int32_t level) {
    SendGameAnalytics(GaLevelUp, {{"level", static_cast<int64_t>(level)}});
}

void OrvoManager::ReportCurrencyAccrual(int32_t amount, const std::string& currencyName) {
    SendGameAnalytics(GaCurrencyAccrual, {{"amount", static_cast<int64_t>(amount)},
                                          {"currency", currencyName},
                                          {"kind", std::string("earned")}});
}

// The price is a float widened to double, so it keeps float precision: 9.99f is sent as about
// 9.98999977.
void OrvoManager::ReportRealPayment(const std::string& paymentId, float inAppPrice,
                                    const std::string& inAppName,
                                    const std::string& inAppCurrencyIsoCode) {
    SendGameAnalytics(GaRealPayment, {{"transaction_id", paymentId},
                                      {"price", static_cast<double>(inAppPrice)},
                                      {"product_id", inAppName},
                                      {"currency", inAppCurrencyIsoCode}});
}

// Unpacks a receipt nested in two layers: an object whose "Payload" is a string, which is itself
// JSON with the strings "json" and "signature". Parsing runs without exceptions, so bad text gives
// a value that is not an object. A receipt that breaks this shape at any layer is dropped without
// a report.
void OrvoManager::ReportPurchaseToAttribution(const engine::PurchaseResult& purchase) {
    double unitPrice = purchase.product.price;
    const std::string& currency = purchase.product.isoCurrencyCode;
    nlohmann::json receipt = nlohmann::json::parse(purchase.receipt, nullptr, false);
    if (!receipt.is_object()) {
        return;
    }
    auto payloadIt = receipt.find("Payload");
    if (payloadIt == receipt.end() || !payloadIt->is_string()) {
        return;
    }
    nlohmann::json payload = nlohmann::json::parse(payloadIt->get<std::string>(), nullptr, false);
    if (!payload.is_object()) {
        return;
    }
    auto json = payload.find("json");
    auto signature = payload.find("signature");
    if (json == payload.end() || !json->is_string() || signature == payload.end() ||
        !signature->is_string()) {
        return;
    }
    // The inner "json" is passed on as the exact string received, since a signature covers the
    // text byte for byte and writing it out anew could change it. The quantity is fixed at 1.
    CompletedAndroidPurchase(purchase.product.id, currency, 1, unitPrice, json->get<std::string>(),
                             signature->get<std::string>());
}

void OrvoManager::CompletedAndroidPurchase(const std::string& productId,
                                           const std::string& currencyCode, int32_t quantity,
                                           double unitPrice, const std::string& receipt,
                                           const std::string& signature) {
    engine::AttributionTransaction t;
    t.productId = productId;
    t.currency = currencyCode;
    t.quantity = quantity;
    t.unitPrice = unitPrice;
    t.receipt = receipt;
    t.signature = signature;
    TrackTransaction(t);
}

// Differs from the Android form in what identifies the purchase: a transaction id is filled in and
// the signature is left at its default.
void OrvoManager::CompletedIosPurchase(const std::string& productId,
                                       const std::string& currencyCode, int32_t quantity,
                                       double unitPrice, const std::string& transactionId,
                                       const std::string& receipt) {
    engine::AttributionTransaction t;
    t.productId = productId;
    t.currency = currencyCode;
    t.quantity = quantity;
    t.unitPrice = unitPrice;
    t.transactionId = transactionId;
    t.receipt = receipt;
    TrackTransaction(t);
}

void OrvoManager::TrackTransaction(const engine::AttributionTransaction& t) {
    engine::PlatformServices* p = Platform();
    // A purchase completed before attribution has started is dropped, not kept for later.
    if (!_attributionInitialized || p == nullptr) {
        return;
    }
    p->attribution().TrackTransaction(t);
}

}  // namespace game
