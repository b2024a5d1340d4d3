/*
 * Obtains a two-value configuration and turns game events into key-value parameters held in two
 * maps. Init leads to GetQuenfoldConfig, which takes the fallback at once or starts
 * DownloadConfig; that routine ends with either the parsed values or the fallback. The report
 * methods share the two maps and overwrite them, so these describe recent activity and are no
 * queue or history. Purchase attempts, completed purchases and completed ads also go to
 * SimpleGameServerManager when its slot is filled.
 */
#include "game/services/PlovenManager.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Http.h"
#include "engine/io/IoSystem.h"
#include "engine/platform/Store.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/services/AnalyticsReporter.h"
#include "game/services/SimpleGameServerManager.h"

#include <fmt/format.h>

namespace game {
namespace {

// The manager is looked up on each call, so an empty slot costs a log entry instead of a null
// dereference. The event is then dropped; it is not kept for a later try.
void TrackEvent(SimpleGameServerManager::ServerEvent event) {
    if (SimpleGameServerManager* server = GameManager::SimpleGameServerManager.Get()) {
        server->TrackEvent(event);
    } else {
        GameManager::LogEmptySlot("SimpleGameServerManager", "TrackEvent");
    }
}

}  // namespace

void PlovenManager::Awake() {
    GameManager::Register(GameManager::PlovenManager, this);
}

void PlovenManager::Init() {
    if (inited) {
        return;
    }
    GetQuenfoldConfig();
    // Set once the request has been started, not when it has been answered, so Inited() can be
    // true while QuenfoldConfigData is still empty.
    inited = true;
}

void PlovenManager::GetQuenfoldConfig() {
    engine::IoSystem* io = engine::IoSystem::Current();
    // Both conditions are settled before the routine starts, because DownloadConfig takes the io
    // system through Get() without a test of its own.
    if (!GameManager::IsInternetConnection() || io == nullptr) {
        QuenfoldConfigData = FallbackConfig();
        return;
    }
    StartRoutine(DownloadConfig());
}

engine::Routine PlovenManager::DownloadConfig() {
    auto request = engine::IoSystem::Get().http().Get(Config::QUENFOLD_CONFIG_URL());
    // The routine is suspended until the request finishes, so an online caller of
    // GetQuenfoldConfig cannot count on having the value when that call returns.
    co_await request;
    if (!request->Ok()) {
        engine::Log::Debug("ploven: the configuration did not arrive ({}); using the fallback",
                           engine::HttpErrorName(request->Error()));
        QuenfoldConfigData = FallbackConfig();
        co_return;
    }
    // The type needs its ::game:: prefix here: inside the class the plain name means the member
    // QuenfoldConfigData, which hides the struct.
    std::optional<::game::QuenfoldConfigData> config =
        ::game::QuenfoldConfigData::FromJson(request->BodyText());
    // A successful transfer can still carry unusable text. The fallback then replaces the
    // configuration as a whole, so downloaded and default values are never mixed.
    if (!config) {
        engine::Log::Debug("ploven: the configuration is not readable; using the fallback");
        QuenfoldConfigData = FallbackConfig();
        co_return;
    }
    QuenfoldConfigData = *config;
}

void PlovenManager::Clear() {
    attributionEventData.clear();
    analyticsEventData.clear();
}

// Has to be the first step of a report, because it empties the maps; further parameters are added
// after it. The maps own their keys, so the view is copied into a string for each.
void PlovenManager::FillBoth(std::string_view key, const std::string& value) {
    Clear();
    attributionEventData[std::string(key)] = value;
    analyticsEventData[std::string(key)] = value;
}

void PlovenManager::ReportEvent(const std::string&) {
    Clear();
}

void PlovenManager::ReportUnlockSector(const std::string& sectorId) {
    FillBoth(SectorIdParam, sectorId);
}

void PlovenManager::ReportUnlockLocation(const std::string& locationId) {
    FillBoth(LocationIdParam, locationId);
}

void PlovenManager::ReportSectorUpgrade(const std::string& sectorId, int32_t upgradeLevel) {
    FillBoth(SectorIdParam, sectorId);
    // The level is stored as text in both maps. Sector "s1" raised to level 3 leaves sector_id =
    // "s1" and upgrade_level = "3" in each.
    const std::string level = std::to_string(upgradeLevel);
    attributionEventData[std::string(UpgradeLevelParam)] = level;
    analyticsEventData[std::string(UpgradeLevelParam)] = level;
}

void PlovenManager::ReportFlyingObjectBought(const std::string& flyingObjectId) {
    FillBoth(FlyingObjectIdParam, flyingObjectId);
}

void PlovenManager::ReportLocationPlayed(const std::string& locationId) {
    FillBoth(LocationIdParam, locationId);
}

void PlovenManager::ReportFiveStars(const std::string& locationId) {
    FillBoth(LocationIdParam, locationId);
}

void PlovenManager::ReportPremiumCurrencyAdded(const std::string& value) {
    FillBoth(ValueParam, value);
}

void PlovenManager::ReportPremiumCurrencyUsed(const std::string& value) {
    FillBoth(ValueParam, value);
}

void PlovenManager::ReportMapDecorationBought(const std::string& mapDecorationId) {
    FillBoth(MapDecorationIdParam, mapDecorationId);
}

void PlovenManager::ReportFacebookLogin() {
    Clear();
}

void PlovenManager::ReportTutorialCompleted() {
    Clear();
}

void PlovenManager::ReportSkipTutorial() {
    Clear();
}

void PlovenManager::ReportShareEvent() {
    Clear();
}

void PlovenManager::ReportGameFinished() {
    Clear();
}

void PlovenManager::ReportGardenTempleSecondPortUnlocked() {
    Clear();
}

void PlovenManager::ReportAttemptToPurchase(const std::string& productId) {
    FillBoth(ProductIdParam, productId);
    // Only the kind of event goes to the server; the product id stays in the maps.
    TrackEvent(SimpleGameServerManager::ServerEvent::AttemptToPurchase);
}

void PlovenManager::ReportPurchaseCompleted(const std::string& productId) {
    FillBoth(ProductIdParam, productId);
    // The product id has to travel with this call, which the TrackEvent helper cannot carry, so
    // the slot is looked up and an empty one logged here as well.
    if (SimpleGameServerManager* server = GameManager::SimpleGameServerManager.Get()) {
        server->AddPurchaseCompleted(productId);
    } else {
        GameManager::LogEmptySlot("SimpleGameServerManager", "AddPurchaseCompleted");
    }
}

void PlovenManager::ReportRewardVideoComplete() {
    Clear();
    TrackEvent(SimpleGameServerManager::ServerEvent::RewardedAds);
}

void PlovenManager::ReportInterstitialAdComplete() {
    Clear();
    TrackEvent(SimpleGameServerManager::ServerEvent::InterstitialAds);
}

// The second step empties the attribution map again, so with the source "shop" only the analytics
// map ends up holding source = "shop".
void PlovenManager::ReportWatchAd(const std::string& source) {
    FillBoth(SourceParam, source);
    ReportAttributionAd();
}

void PlovenManager::ReportInterstitialAd(const std::string& source) {
    FillBoth(SourceParam, source);
    ReportAttributionAd();
}

void PlovenManager::ReportAttributionAd() {
    attributionEventData.clear();
}

void PlovenManager::ReportInAppPurchase(float localizedPrice, const std::string& isoCurrencyCode) {
    // The name is made as the gateway makes it; the edition's service would take it.
    if (AnalyticsReporter::InAppPurchaseEventName(localizedPrice, isoCurrencyCode).empty()) {
        // Leaving before the clear means that an empty event name keeps whatever parameters the
        // previous report left.
        return;
    }
    Clear();
}

void PlovenManager::ReportAttributionInAppPurchase(const engine::StoreProduct& product,
                                                   bool userCancelled) {
    // The revenue text the edition's attribution service would take; a refund is negative.
    [[maybe_unused]] const std::string revenue =
        fmt::format("{}{}", userCancelled ? "-" : "", product.price);
    // Only the attribution map is emptied; the analytics map keeps the parameters of the report
    // before this one.
    attributionEventData.clear();
}

void PlovenManager::RequiresDataConsentOptIn(const std::function<void()>&,
                                             const std::function<void()>&) {}

engine::Routine PlovenManager::SendSessionTimeEventIfCan() {
    // A pass handles at most one threshold. If all three have passed by the first check, three
    // checks in a row set the 10, 20 and 30 minute flags in that order, and the next check beyond
    // 30 minutes ends the routine. The flag in each condition is essential: without it the 10
    // minute branch would match at every later check and hide the branches below it.
    while (true) {
        co_await engine::Wait(AnalyticsReporter::SESSION_CHECK_INTERVAL);
        const double seconds = engine::Time::realtimeSinceStartup();
        if (seconds >= AnalyticsReporter::SESSION_10_MINUTES && !session10MinutesEvent) {
            Clear();
            session10MinutesEvent = true;
        } else if (seconds >= AnalyticsReporter::SESSION_20_MINUTES && !session20MinutesEvent) {
            Clear();
            session20MinutesEvent = true;
        } else if (seconds >= AnalyticsReporter::SESSION_30_MINUTES && !session30MinutesEvent) {
            Clear();
            session30MinutesEvent = true;
        } else if (seconds > AnalyticsReporter::SESSION_30_MINUTES && session10MinutesEvent &&
                   session20MinutesEvent && session30MinutesEvent) {
            co_return;
        }
    }
}

}  // namespace game
