/*
 * Declares a component that keeps a configuration, a set of event names and parameter keys, and
 * the two maps its report methods write. The configuration may arrive well after Init has
 * returned, so the optional must be tested before it is read. Reports follow a separate path: a
 * method changes the maps, and callers read them through the const accessors before the next
 * report overwrites them. The maps share their string keys but differ in value type, one holding
 * plain strings and the other engine::EventValue.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/platform/EventParams.h"
#include "game/services/QuenfoldConfigData.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
// A forward declaration is enough here because the product is only taken by reference; code that
// reads its fields needs the full definition.
struct StoreProduct;
}

namespace game {

// The second publisher's counterpart of the ads and analytics gateway: its
// remote configuration and report methods that prepare parameter sets for the
// edition's own services. This edition never starts it and nothing reports
// through it; on the loader's object it only takes its slot.
class PlovenManager final : public engine::Component {
public:
    // Together with the constant below, this is what the configuration holds when the device is
    // offline, the download fails or the answer cannot be read.
    static constexpr int32_t DefaultMinLocationsPlayed = 1000000;
    static constexpr int32_t DefaultInterstitialAdFrequency = 1000000;
    static constexpr std::string_view PackageId = "com.quenfold.lanternhall";
    // Settings of the edition's build; not read.
    static constexpr std::string_view AppId = "";
    static constexpr std::string_view AttributionDevKey = "";

    // These are event names, as opposed to the parameter keys further down. The report methods put
    // parameters in the maps and never the name of the event.
    static constexpr std::string_view UnlockSector = "unlock_sector";
    static constexpr std::string_view UnlockLocation = "unlock_location";
    static constexpr std::string_view UpgradeSector = "upgrade_sector";
    static constexpr std::string_view FlyingObjectBought = "flying_object_bought";
    static constexpr std::string_view AttemptToPurchase = "attempt_to_purchase";
    static constexpr std::string_view PurchaseCompleted = "purchase_completed";
    static constexpr std::string_view FacebookLogin = "facebook_login";
    static constexpr std::string_view WatchAd = "watch_ad";
    static constexpr std::string_view InterstitialAd = "interstitial_ad";
    static constexpr std::string_view TutorialCompleted = "tutorial_completed";
    static constexpr std::string_view LocationPlayed = "location_played";
    static constexpr std::string_view Session10Minutes = "session_10_minutes";
    static constexpr std::string_view Session20Minutes = "session_20_minutes";
    static constexpr std::string_view Session30Minutes = "session_30_minutes";
    static constexpr std::string_view RewardedVideoComplete = "rewarded_video_complete";
    static constexpr std::string_view InterstitialAdComplete = "interstitial_ad_complete";
    // The one event name here with a placeholder: {0} marks where a value has to be put in, so the
    // constant is not a finished name by itself.
    static constexpr std::string_view InAppPurchase = "inapp_purchase_{0}";
    static constexpr std::string_view SkipTutorial = "skip_tutorial";
    static constexpr std::string_view FiveStars = "five_stars";
    static constexpr std::string_view PremiumCurrencyAdded = "premium_currency_added";
    static constexpr std::string_view PremiumCurrencyUsed = "premium_currency_used";
    static constexpr std::string_view ShareEvent = "share_event";
    static constexpr std::string_view GameFinishedEvent = "game_finished_window";
    static constexpr std::string_view GardenTempleSecondPortUnlocked =
        "garden_temple_second_port_unlocked";
    static constexpr std::string_view AdInterstitialWatched = "ad_interstitial_watched";
    static constexpr std::string_view AdRewardedVideoComplete = "ad_rewarded_video_complete";
    static constexpr std::string_view MapDecorationBought = "map_decoration_bought";

    // Keys for the maps. Several reports share a key: location_id is written for an unlocked
    // location, a played one and a five-star one, so the maps alone do not tell which report
    // filled them.
    static constexpr std::string_view SectorIdParam = "sector_id";
    static constexpr std::string_view LocationIdParam = "location_id";
    static constexpr std::string_view UpgradeLevelParam = "upgrade_level";
    static constexpr std::string_view FlyingObjectIdParam = "flying_object_id";
    static constexpr std::string_view ProductIdParam = "product_id";
    static constexpr std::string_view SourceParam = "source";
    static constexpr std::string_view ValueParam = "value";
    static constexpr std::string_view MapDecorationIdParam = "map_decoration_id";

    // Both costs are text, so their decimal digits stay exactly as written; code that wants to
    // calculate with them has to parse them first.
    static constexpr std::string_view InterstitialAdCost = "0.01";
    static constexpr std::string_view RewardedAdCost = "0.015";

    using AttributionParams = std::map<std::string, std::string>;
    using AnalyticsParams = std::map<std::string, engine::EventValue>;

    // The downloaded or fallback configuration; empty until it is known.
    std::optional<::game::QuenfoldConfigData> QuenfoldConfigData;

    // The values are matched to the struct's fields by position: locations first, frequency
    // second. Both defaults are 1000000 at present, so a change in the field order would not show
    // until one of them differs.
    static ::game::QuenfoldConfigData FallbackConfig() {
        return {DefaultMinLocationsPlayed, DefaultInterstitialAdFrequency};
    }

    // Once per run: the configuration, then the manager counts as started.
    void Init();
    // Online: starts the download; offline: the fallback at once, no request.
    void GetQuenfoldConfig();
    // Tells that Init has run, not that a configuration is present; for that, test the optional
    // itself.
    bool Inited() const { return inited; }

    void ReportEvent(const std::string& eventName);
    void ReportUnlockSector(const std::string& sectorId);
    void ReportUnlockLocation(const std::string& locationId);
    // The only report that leaves two parameters, the sector and its new level.
    void ReportSectorUpgrade(const std::string& sectorId, int32_t upgradeLevel);
    void ReportFlyingObjectBought(const std::string& flyingObjectId);
    void ReportLocationPlayed(const std::string& locationId);
    void ReportFiveStars(const std::string& locationId);
    void ReportPremiumCurrencyAdded(const std::string& value);
    void ReportPremiumCurrencyUsed(const std::string& value);
    void ReportMapDecorationBought(const std::string& mapDecorationId);
    void ReportFacebookLogin();
    void ReportTutorialCompleted();
    void ReportSkipTutorial();
    void ReportShareEvent();
    void ReportGameFinished();
    void ReportGardenTempleSecondPortUnlocked();
    void ReportAttemptToPurchase(const std::string& productId);
    // Besides filling the maps, this hands the product id to the server manager; with its slot
    // empty the purchase is only logged as not delivered.
    void ReportPurchaseCompleted(const std::string& productId);
    void ReportRewardVideoComplete();
    void ReportInterstitialAdComplete();
    void ReportWatchAd(const std::string& source);
    void ReportInterstitialAd(const std::string& source);
    // The maps are cleared only if the price and currency give a non-empty event name; otherwise
    // they stay as they were.
    void ReportInAppPurchase(float localizedPrice, const std::string& isoCurrencyCode);
    void ReportAttributionInAppPurchase(const engine::StoreProduct& product, bool userCancelled);

    // The edition's consent steps; neither does anything here and neither action runs.
    void RequiresDataConsentOptIn(const std::function<void()>& onRequired,
                                  const std::function<void()>& onNotRequired);
    void ServiceTermsOptIn() {}

    // Both accessors return a reference to the live map, so the next report changes what the
    // holder sees. Copy the map to keep the parameters of one report.
    const AttributionParams& AttributionEventData() const { return attributionEventData; }
    const AnalyticsParams& AnalyticsEventData() const { return analyticsEventData; }

    // Each flag latches: once it is true, the session check skips that threshold, and the class
    // itself does not reset it. All three must be true before the check can end.
    bool session10MinutesEvent = false;
    bool session20MinutesEvent = false;
    bool session30MinutesEvent = false;

protected:
    void Awake() override;

private:
    // Resumes after the request and then writes to a member, so this object must still exist at
    // that point.
    engine::Routine DownloadConfig();
    // The session-length checks, with clearing both maps in place of the reports;
    // nothing starts it.
    engine::Routine SendSessionTimeEventIfCan();
    // The ad reports call this after FillBoth. The order matters, since this empties the
    // attribution map that FillBoth has just filled.
    void ReportAttributionAd();
    // Keeps the parameters of one report out of the next: without it a sector_id from an unlock
    // would still be there beside a later product_id.
    void Clear();
    // Both maps cleared, then `key` = `value` in both.
    void FillBoth(std::string_view key, const std::string& value);

    // A value that goes through FillBoth is assigned to both maps, so it has to suit a plain
    // string here and an engine::EventValue in the map below.
    AttributionParams attributionEventData;
    AnalyticsParams analyticsEventData;
    bool inited = false;
    engine::RoutineHandle sessionTimeEventRoutine;
};

}  // namespace game
