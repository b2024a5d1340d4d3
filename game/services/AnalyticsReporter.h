#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/platform/EventParams.h"
#include "game/services/AnalyticsNames.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// The report methods both reporters share. Each report builds its event name
// and parameters and hands them to the reporter's own Send; neither reporter
// waits for a report or fails toward its caller.
class AnalyticsReporter : public engine::Component, public AnalyticsNames {
public:
    static constexpr double SESSION_CHECK_INTERVAL = 1.0;
    static constexpr double SESSION_10_MINUTES = 600.0;
    static constexpr double SESSION_20_MINUTES = 1200.0;
    static constexpr double SESSION_30_MINUTES = 1800.0;

    void ReportUnlockSector(const std::string& sectorId);
    void ReportUnlockLocation(const std::string& locationId);
    void ReportSectorUpgrade(const std::string& sectorId, int32_t upgradeLevel);
    void ReportFlyingObjectBought(const std::string& flyingObjectId);
    virtual void ReportAttemptToPurchase(const std::string& productId);
    virtual void ReportPurchaseCompleted(const std::string& productId);
    void ReportWatchAd(const std::string& source);
    void ReportLocationPlayed(const std::string& locationId);
    void ReportLocationFailed(const std::string& locationId);
    void ReportFiveStars(const std::string& locationId);
    void ReportPremiumCurrencyAdded(const std::string& value);
    void ReportPremiumCurrencyUsed(const std::string& value);
    void ReportMapDecorationBought(const std::string& mapDecorationId);
    void ReportQuestCompleted(const std::string& questId);
    void ReportVideoWatched(const std::string& videoId);
    void ReportReadNews(const std::string& newsId);
    void ReportCollectNews(const std::string& newsId);
    void ReportSpecialPromotion(const std::string& specialPromotionId);
    void ReportCollectCollection(const std::string& collectionId);
    void ReportBuyLibraryStoryPart(const std::string& partId);
    void ReportReadLibraryStoryPart(const std::string& partId);
    void ReportSpendSpecialCurrency(const std::string& source);
    void ReportReadingTimeLibraryStory(int32_t seconds);
    void ReportUseBook(const std::string& bookType);
    void ReportHoReelUse(const std::string& action);
    void ReportCollectRewardForReading(const std::string& source);
    void ReportClickedMonetizrItem(const std::string& itemId);
    // "<safe id>_filled" or "<safe id>_unfilled".
    void ReportSafeStateAfterSafeIconClicked(const std::string& safeId, bool filled);
    // "<challenge id>_<location id>".
    void ReportChallengeLocationPlayed(const std::string& challengeId,
                                       const std::string& locationId);
    // "<challenge id>_<stars>".
    void ReportChallengeStars(const std::string& challengeId, int32_t stars);
    void ReportChallengeLocationFailed(const std::string& challengeId,
                                       const std::string& locationId);

    virtual void ReportFacebookLogin();
    virtual void ReportTutorialCompleted();
    virtual void ReportSkipTutorial();
    virtual void ReportRewardVideoComplete();
    // Only for "USD": "inapp_purchase_<floor(price x 100)>" in single precision.
    void ReportInAppPurchase(float localizedPrice, const std::string& isoCurrencyCode);
    void ReportShareEvent();
    void ReportGameFinished();
    void ReportGardenTempleSecondPortUnlocked();
    void ReportSaveError();
    void ReportPrestigeIconClicked();
    void ReportInfinityEnergy();
    void ReportCollectionPromotion();
    void ReportNoEnergy();
    void ReportNewsletterFacebookProfile();
    void ReportNewsletterBoardGamePage();
    void ReportOpenHelp();
    void ReportCampaignNewsletterOpened();
    void ReportCampaignNewsletterInvest();
    void ReportReturnToGameGift();

    // The name "inapp_purchase_<n>", or empty for any currency but "USD".
    static std::string InAppPurchaseEventName(float localizedPrice,
                                              const std::string& isoCurrencyCode);

    bool session10MinutesEvent = false;
    bool session20MinutesEvent = false;
    bool session30MinutesEvent = false;

protected:
    // One event to this reporter's services; `params` empty: no parameter set.
    virtual void Send(std::string_view eventName, const engine::EventParams& params) = 0;

    void SendOne(std::string_view eventName, std::string_view param, std::string value);
    void SendOne(std::string_view eventName, std::string_view param, int64_t value);

    // The session-length reports; started when the reporter starts.
    void Start() override;
    engine::Routine SendSessionTimeEventIfCan();
    // One check of the session routine; false once it should stop.
    bool CheckSessionTime(double realSeconds);

    engine::RoutineHandle sessionTimeEventRoutine;
};

}  // namespace game
