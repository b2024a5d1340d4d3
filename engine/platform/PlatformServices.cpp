/*
 * Builds the local versions of the platform services from one set of options and drives them each
 * frame. The constructor validates the options, then creates the services around one shared
 * callback queue and one shared event log, and finally hooks into the engine. From then on the
 * input phase calls Step, which delivers the posted callbacks and advances the ads. The newest
 * instance is also reachable through Current.
 */
#include "engine/platform/PlatformServices.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/JsonLinesLog.h"
#include "engine/platform/LocalAnalytics.h"
#include "engine/platform/LocalAttribution.h"
#include "engine/platform/LocalBrandedGoods.h"
#include "engine/platform/LocalNotifications.h"
#include "engine/platform/LocalRewardedAds.h"
#include "engine/platform/LocalShareSheet.h"
#include "engine/platform/LocalSocialLogin.h"
#include "engine/platform/LocalStore.h"
#include "engine/platform/MainThreadQueue.h"

#include <fmt/format.h>

namespace engine {

namespace {
// Null until the first instance is constructed.
PlatformServices* g_current = nullptr;
}

// Reports only the first problem found, in the order of the tests. The parsed values are thrown
// away; the constructor parses the words again when it applies them.
bool PlatformServices::Validate(const Options& o, std::string* error) {
    PurchaseOutcome p;
    LocalRewardedAds::Outcome a;
    LoginOutcome l;
    std::string why;
    if (!LocalStore::ParseOutcome(o.storeOutcome, p)) {
        why = fmt::format("store outcome \"{}\": expected completed, failed, cancelled or pending",
                          o.storeOutcome);
    } else if (o.storeReceipts != "valid" && o.storeReceipts != "forged") {
        why = fmt::format("store receipts \"{}\": expected valid or forged", o.storeReceipts);
    } else if (!LocalRewardedAds::ParseOutcome(o.adOutcome, a)) {
        why = fmt::format("ad outcome \"{}\": expected rewarded, skipped or failed", o.adOutcome);
    } else if (!LocalSocialLogin::ParseOutcome(o.loginOutcome, l)) {
        why = fmt::format("login outcome \"{}\": expected logged_in, cancelled or error",
                          o.loginOutcome);
    } else if (o.eventLogName.empty() || o.eventLogName.find('/') != std::string::npos ||
               o.eventLogName.find("..") != std::string::npos) {
        why = fmt::format("event log name \"{}\" must be a plain file name", o.eventLogName);
    }
    for (const auto& d : o.storeDeliveries) {
        std::string product;
        std::string transaction;
        // Once a reason is set, the remaining deliveries are skipped and the first message stays.
        if (why.empty() && !LocalStore::ParseDelivery(d, product, transaction)) {
            why = fmt::format(
                "store delivery \"{}\": expected PRODUCT or PRODUCT:TRANSACTION of letters, "
                "digits, '.', '_' and '-'",
                d);
        }
    }
    if (!why.empty() && error != nullptr) {
        *error = why;
    }
    return why.empty();
}

PlatformServices::PlatformServices(Engine& engine, Prefs& prefs, Options o)
    : engine_(&engine), queue_(std::make_unique<MainThreadQueue>()) {
    std::string error;
    // One bad word resets every option that Validate looks at, not just the faulty one. Options it
    // does not look at, such as the data folder and ad availability, keep their given values.
    if (!Validate(o, &error)) {
        Log::Warn("platform: {}; using the defaults", error);
        Options defaults;
        o.storeOutcome = defaults.storeOutcome;
        o.storeReceipts = defaults.storeReceipts;
        o.storeDeliveries.clear();
        o.adOutcome = defaults.adOutcome;
        o.loginOutcome = defaults.loginOutcome;
        o.eventLogName = defaults.eventLogName;
    }
    // The log must exist before the services below, which take a pointer or reference to it.
    log_ = std::make_unique<JsonLinesLog>(o.dataDir / o.eventLogName);
    // An empty data folder has to stay an empty path, which tells the store to keep nothing
    // between runs. Appending the file name would turn it into a relative path instead.
    store_ = std::make_unique<LocalStore>(
        *queue_, o.dataDir.empty() ? std::filesystem::path()
                                   : o.dataDir / std::string(LocalStore::FILE_NAME));
    PurchaseOutcome p = PurchaseOutcome::Completed;
    LocalStore::ParseOutcome(o.storeOutcome, p);
    store_->SetDefaultOutcome(p);
    store_->SetForgeReceipts(o.storeReceipts == "forged");
    // The store has not been initialised at this point, so it holds these purchases and delivers
    // them once it is. The two strings are new on each pass, so no transaction id carries over
    // from the delivery before.
    for (const auto& d : o.storeDeliveries) {
        std::string product;
        std::string transaction;
        LocalStore::ParseDelivery(d, product, transaction);
        store_->DeliverUnfinished(product, transaction);
    }

    ads_ = std::make_unique<LocalRewardedAds>(*queue_, log_.get());
    LocalRewardedAds::Outcome a = LocalRewardedAds::Outcome::ShownAndRewarded;
    LocalRewardedAds::ParseOutcome(o.adOutcome, a);
    ads_->SetOutcome(a);
    ads_->SetAvailable(o.adsAvailable);
    ads_->SetPlaceholderSeconds(o.adPlaceholderSeconds);

    // The three differ only in the name they are given; they share the log and the queue.
    appAnalytics_ = std::make_unique<LocalAnalytics>("app_analytics", *log_, *queue_);
    gameAnalytics_ = std::make_unique<LocalAnalytics>("game_analytics", *log_, *queue_);
    engineAnalytics_ = std::make_unique<LocalAnalytics>("engine_analytics", *log_, *queue_);
    attribution_ = std::make_unique<LocalAttribution>(*log_);

    social_ = std::make_unique<LocalSocialLogin>(*log_, *queue_);
    LoginOutcome l = LoginOutcome::LoggedIn;
    LocalSocialLogin::ParseOutcome(o.loginOutcome, l);
    social_->SetOutcome(l);

    share_ = std::make_unique<LocalShareSheet>(*queue_);
    // A caller can supply its own opener, for example to record addresses; without one the system
    // browser is used.
    webView_ = std::make_unique<LocalWebView>(
        *queue_, o.contentRoot, o.webOpener ? o.webOpener : LocalWebView::SystemOpener());
    notifications_ = std::make_unique<LocalNotifications>();
    device_ = std::make_unique<DeviceInfo>(prefs);
    brandedGoods_ = std::make_unique<LocalBrandedGoods>(*log_);

    // Subscribed after the services are built, because Step uses both queue_ and ads_.
    inputHook_ =
        engine.Hook(FramePhase::Input).Subscribe([this] { Step(Time::unscaledDeltaTime()); });
    pauseHook_ =
        engine.applicationPause.Subscribe([this](bool paused) { ads_->SetAppPaused(paused); });
    // Remembers the instance being replaced, so they can nest: with A alive, creating B makes B
    // current, and destroying B makes A current again.
    previous_ = g_current;
    g_current = this;
}

PlatformServices::~PlatformServices() {
    // An instance that is no longer current leaves the pointer alone, so a newer one stays
    // reachable.
    if (g_current == this) {
        g_current = previous_;
    }
}

PlatformServices* PlatformServices::Current() {
    return g_current;
}

void PlatformServices::Quit() {
    engine_->Quit();
}

// The queue is drained before the ads advance, so a callback posted during the ads' step waits for
// the next frame's Drain.
void PlatformServices::Step(double realSeconds) {
    queue_->Drain();
    ads_->Step(realSeconds);
}

}  // namespace engine
