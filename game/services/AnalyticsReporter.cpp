/*
 * Turns calls from the game into analytics events: a report method picks a name and parameters and
 * passes them to Send, which the subclass supplies. Reports with one parameter go through SendOne,
 * and those without any hand Send an empty set. An in-app purchase puts its price into the event
 * name instead. Apart from these calls, Start launches a routine that keeps checking the engine's
 * clock and reports three session lengths, with flags to remember which of them have gone out.
 */
#include "game/services/AnalyticsReporter.h"

#include "engine/core/Time.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

// Wraps a text value as a set with one entry. The set is a temporary that ends when Send returns,
// so a Send that needs the parameters later must copy them, as AnalyticsManager does. The event
// name is only a view and needs the same care.
void AnalyticsReporter::SendOne(std::string_view eventName, std::string_view param,
                                std::string value) {
    Send(eventName, {{std::string(param), std::move(value)}});
}

// Numbers take this overload, so the value enters the set as an integer and not as text.
void AnalyticsReporter::SendOne(std::string_view eventName, std::string_view param, int64_t value) {
    Send(eventName, {{std::string(param), value}});
}

void AnalyticsReporter::ReportUnlockSector(const std::string& sectorId) {
    SendOne(UnlockSector, SectorIdParam, sectorId);
}
void AnalyticsReporter::ReportUnlockLocation(const std::string& locationId) {
    SendOne(UnlockLocation, LocationIdParam, locationId);
}
// The one report here with two parameters, so it builds the set itself instead of calling SendOne.
void AnalyticsReporter::ReportSectorUpgrade(const std::string& sectorId, int32_t upgradeLevel) {
    Send(UpgradeSector, {{std::string(SectorIdParam), sectorId},
                         {std::string(UpgradeLevelParam), static_cast<int64_t>(upgradeLevel)}});
}
void AnalyticsReporter::ReportFlyingObjectBought(const std::string& flyingObjectId) {
    SendOne(FlyingObjectBought, FlyingObjectIdParam, flyingObjectId);
}
void AnalyticsReporter::ReportAttemptToPurchase(const std::string& productId) {
    SendOne(AttemptToPurchase, ProductIdParam, productId);
}
void AnalyticsReporter::ReportPurchaseCompleted(const std::string& productId) {
    SendOne(PurchaseCompleted, ProductIdParam, productId);
}
void AnalyticsReporter::ReportWatchAd(const std::string& source) {
    SendOne(WatchAd, WatchAdSourceParam, source);
}
void AnalyticsReporter::ReportLocationPlayed(const std::string& locationId) {
    SendOne(LocationPlayed, LocationIdParam, locationId);
}
void AnalyticsReporter::ReportLocationFailed(const std::string& locationId) {
    SendOne(LocationFailed, LocationIdParam, locationId);
}
void AnalyticsReporter::ReportFiveStars(const std::string& locationId) {
    SendOne(FiveStars, LocationIdParam, locationId);
}
// The amount comes in as text and is sent as text, with no check that it is a number.
void AnalyticsReporter::ReportPremiumCurrencyAdded(const std::string& value) {
    SendOne(PremiumCurrencyAdded, ValueParam, value);
}
void AnalyticsReporter::ReportPremiumCurrencyUsed(const std::string& value) {
    SendOne(PremiumCurrencyUsed, ValueParam, value);
}
void AnalyticsReporter::ReportMapDecorationBought(const std::string& mapDecorationId) {
    SendOne(MapDecorationBought, MapDecorationIdParam, mapDecorationId);
}
void AnalyticsReporter::ReportQuestCompleted(const std::string& questId) {
    SendOne(QuestCompleted, QuestIdParam, questId);
}
void AnalyticsReporter::ReportVideoWatched(const std::string& videoId) {
    SendOne(InGameVideoWatched, VideoIdParam, videoId);
}
void AnalyticsReporter::ReportReadNews(const std::string& newsId) {
    SendOne(ReadNews, NewsIdParam, newsId);
}
void AnalyticsReporter::ReportCollectNews(const std::string& newsId) {
    SendOne(CollectNews, NewsIdParam, newsId);
}
void AnalyticsReporter::ReportSpecialPromotion(const std::string& specialPromotionId) {
    SendOne(SpecialPromotion, SpecialPromotionIdParam, specialPromotionId);
}
void AnalyticsReporter::ReportCollectCollection(const std::string& collectionId) {
    SendOne(CollectCollection, CollectionIdParam, collectionId);
}
void AnalyticsReporter::ReportBuyLibraryStoryPart(const std::string& partId) {
    SendOne(BuyLibraryStoryPart, LibraryStoryPartIdParam, partId);
}
void AnalyticsReporter::ReportReadLibraryStoryPart(const std::string& partId) {
    SendOne(ReadLibraryStoryPart, LibraryStoryPartIdParam, partId);
}
void AnalyticsReporter::ReportSpendSpecialCurrency(const std::string& source) {
    SendOne(SpendSpecialCurrency, SpecialCurrencySourceParam, source);
}
// Only the duration is sent, so the event does not tell which part was read.
void AnalyticsReporter::ReportReadingTimeLibraryStory(int32_t seconds) {
    SendOne(ReadingTimeLibraryStoryPart, TimeInSecondsParam, static_cast<int64_t>(seconds));
}
void AnalyticsReporter::ReportUseBook(const std::string& bookType) {
    SendOne(UseBook, BookTypeParam, bookType);
}
void AnalyticsReporter::ReportHoReelUse(const std::string& action) {
    SendOne(HoReelUse, Action, action);
}
void AnalyticsReporter::ReportCollectRewardForReading(const std::string& source) {
    SendOne(CollectRewardForReading, WatchAdSourceParam, source);
}
void AnalyticsReporter::ReportClickedMonetizrItem(const std::string& itemId) {
    SendOne(MonetizrShopClickedItem, MonetizrItemParam, itemId);
}
void AnalyticsReporter::ReportSafeStateAfterSafeIconClicked(const std::string& safeId,
                                                            bool filled) {
    // Id and state share one parameter: the id "s1" with filled true gives "s1_filled".
    SendOne(SafeStateAfterIconClicked, SafeStateParam, safeId + (filled ? "_filled" : "_unfilled"));
}
void AnalyticsReporter::ReportChallengeLocationPlayed(const std::string& challengeId,
                                                      const std::string& locationId) {
    // The location gets no parameter of its own: "c1" and "l2" are sent as "c1_l2".
    SendOne(ChallengeLocationPlayed, ChallengeIdParam, challengeId + "_" + locationId);
}
void AnalyticsReporter::ReportChallengeStars(const std::string& challengeId, int32_t stars) {
    // The star count becomes part of the text: "c1" with 3 stars gives "c1_3".
    SendOne(ChallengeStars, ChallengeIdParam, fmt::format("{0}_{1}", challengeId, stars));
}
void AnalyticsReporter::ReportChallengeLocationFailed(const std::string& challengeId,
                                                      const std::string& locationId) {
    SendOne(ChallengeLocationFailed, ChallengeIdParam, challengeId + "_" + locationId);
}

// This report and the next three are virtual, so a subclass can replace them whole; for the later
// ones it can only change what Send does.
void AnalyticsReporter::ReportFacebookLogin() {
    Send(FacebookLogin, {});
}
void AnalyticsReporter::ReportTutorialCompleted() {
    Send(TutorialCompleted, {});
}
void AnalyticsReporter::ReportSkipTutorial() {
    Send(SkipTutorial, {});
}
void AnalyticsReporter::ReportRewardVideoComplete() {
    Send(RewardedVideoComplete, {});
}
void AnalyticsReporter::ReportShareEvent() {
    Send(ShareEvent, {});
}
void AnalyticsReporter::ReportGameFinished() {
    Send(GameFinishedEvent, {});
}
void AnalyticsReporter::ReportGardenTempleSecondPortUnlocked() {
    Send(GardenTempleSecondPortUnlocked, {});
}
void AnalyticsReporter::ReportSaveError() {
    Send(SaveError, {});
}
void AnalyticsReporter::ReportPrestigeIconClicked() {
    Send(PrestigeIconClicked, {});
}
void AnalyticsReporter::ReportInfinityEnergy() {
    Send(InfinityEnergy, {});
}
void AnalyticsReporter::ReportCollectionPromotion() {
    Send(CollectionPromotion, {});
}
void AnalyticsReporter::ReportNoEnergy() {
    Send(NoEnergy, {});
}
void AnalyticsReporter::ReportNewsletterFacebookProfile() {
    Send(NewsletterFacebookProfile, {});
}
void AnalyticsReporter::ReportNewsletterBoardGamePage() {
    Send(NewsletterBoardGamePage, {});
}
void AnalyticsReporter::ReportOpenHelp() {
    Send(OpenHelp, {});
}
void AnalyticsReporter::ReportCampaignNewsletterOpened() {
    Send(CampaignNewsletterOpened, {});
}
void AnalyticsReporter::ReportCampaignNewsletterInvest() {
    Send(CampaignNewsletterInvest, {});
}
void AnalyticsReporter::ReportReturnToGameGift() {
    Send(ReturnToGameGift, {});
}

std::string AnalyticsReporter::InAppPurchaseEventName(float localizedPrice,
                                                      const std::string& isoCurrencyCode) {
    // An empty name means no event, and ReportInAppPurchase relies on that. The match is exact, so
    // "usd" gives an empty name as well.
    if (isoCurrencyCode != "USD") {
        return {};
    }
    // Single precision on purpose: 4.99 becomes 498, as the stores' own reports do.
    float cents = localizedPrice * 100.0f;
    // The float product decides on which side of a whole number the floor falls: 4.99f gives about
    // 498.99997 and so 498, while 0.99f gives 99. Rounding to the nearest number would turn the
    // first into 499 and change the event name.
    auto whole = static_cast<int64_t>(std::floor(cents));
    return fmt::format("inapp_purchase_{}", whole);
}

void AnalyticsReporter::ReportInAppPurchase(float localizedPrice,
                                            const std::string& isoCurrencyCode) {
    std::string name = InAppPurchaseEventName(localizedPrice, isoCurrencyCode);
    if (!name.empty()) {
        // Send gets a view of the local string, which is valid only until this call returns.
        Send(name, {});
    }
}

// A subclass that overrides Start must call this one too, or no session length is reported.
void AnalyticsReporter::Start() {
    sessionTimeEventRoutine = StartRoutine(SendSessionTimeEventIfCan());
}

// Depends only on the given time and the three flags, so late checks catch up. With no flag set
// and the time at 1900 seconds, three calls in a row send the 10, 20 and 30 minute events, and the
// fourth returns false.
bool AnalyticsReporter::CheckSessionTime(double realSeconds) {
    // One report per check at most, always in the order 10, 20, 30.
    if (realSeconds >= SESSION_10_MINUTES && !session10MinutesEvent) {
        Send(Session10Minutes, {});
        // With the flag set this branch no longer matches, which lets later checks reach the 20
        // minute test.
        session10MinutesEvent = true;
    } else if (realSeconds >= SESSION_20_MINUTES && !session20MinutesEvent) {
        Send(Session20Minutes, {});
        session20MinutesEvent = true;
    } else if (realSeconds >= SESSION_30_MINUTES && !session30MinutesEvent) {
        Send(Session30Minutes, {});
        session30MinutesEvent = true;
    } else if (realSeconds > SESSION_30_MINUTES && session10MinutesEvent && session20MinutesEvent &&
               session30MinutesEvent) {
        // Needs a time past 1800: at exactly 1800 with all events sent, the strict comparison
        // keeps the routine running until a later check.
        return false;
    }
    // Also the result when nothing was due, for example at 700 seconds with the 10 minute event
    // already sent.
    return true;
}

engine::Routine AnalyticsReporter::SendSessionTimeEventIfCan() {
    while (true) {
        // The wait comes first, so nothing is checked at the moment the routine starts.
        co_await engine::Wait(SESSION_CHECK_INTERVAL);
        // The time is read from the engine's clock and not added up from the waits, so a late
        // wake-up does not shift the thresholds.
        if (!CheckSessionTime(engine::Time::realtimeSinceStartup())) {
            co_return;
        }
    }
}

}  // namespace game
