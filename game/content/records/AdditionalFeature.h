/*
 * Groups the settings of one map: tuning numbers, mode lists, monetization, gifts and rewards.
 * Everything is held by value, so copying an AdditionalFeature copies all of its lists. The two
 * mode lists are padded with NONE, and the getters give them without the padding.
 */
#pragma once

#include "game/content/records/CollectionRecords.h"
#include "game/content/records/LocationRecords.h"
#include "game/content/records/MonetizationRecords.h"
#include "game/content/records/RewardFeatureRecords.h"
#include "game/content/records/SafeRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// Per-map tuning values; times in seconds.
struct GameParameters {
    // Numbers start at 0 and strings empty, so a setting that was not filled in reads as 0 or as
    // an empty string.
    int32_t speedUpUpgradeTimeInSeconds = 0;
    int32_t extraEnergyAdCounter = 0;
    int32_t extraEnergyValue = 0;
    int32_t specialBookAdShopSlotVideoTimeInSeconds = 0;
    int32_t specialBookAdShopSlotStarsReq = 0;
    int32_t specialBookAdShopSlotReward = 0;
    int32_t mainCurrencyAdShopSlotVideoTimeInSeconds = 0;
    int32_t specialCurrencyAdShopSlotVideoTimeInSeconds = 0;
    int32_t wheelOfFortuneAdShopSlotVideoInSeconds = 0;
    int32_t mainAndSpecialCurrencyAdShopSlotStarsReq = 0;
    int32_t mainCurrencyAdShopSlotReward = 0;
    int32_t specialCurrencyAdShopSlotReward = 0;
    int32_t wheelOfFortuneAdCounter = 0;
    int32_t wheelOfFortuneAdSlotStarsReq = 0;
    std::string wheelOfFortuneShopId;
    std::string wheelOfFortuneSpecialCurrencyId;
    int32_t ratingStarsRequirement = 0;
    // The only fractional setting; the others are whole numbers or text.
    float collectionProbability = 0.0f;
    int32_t hintCounter = 0;
    std::string mapMusicId;
    int32_t starsNeededToShowPromotionWindow = 0;
    std::string ratingFormUrl;
    int32_t ratingFormStars = 0;
    int32_t ratingStarsInterval = 0;
    int32_t wheelOfFortuneBonusAds = 0;
    int32_t reducedEnergyTime = 0;
    int32_t libraryLockedStarsRequirement = 0;
    int32_t hoWheelOfFortuneAds = 0;
    int32_t newsletterSpecialCurrencyReward = 0;
    int32_t newBookRewardsCost = 0;
    int32_t energyRefillTime = 0;
    int32_t basicEnergyValue = 0;
    int32_t reelRewardValue = 0;
    int32_t stepComboReward = 0;
    std::string campaignUrl;
    int32_t campaignRewardInSpecialCurrency = 0;
    int32_t numberOfScenesToShowPromotionWindow = 0;
    int32_t puzzleAds = 0;
};

// Settings of several features of one map.
struct AdditionalFeature {
    static constexpr int32_t MaxFacebookRewards = 6;
    // This is the starting size of both mode lists, not a limit that the vectors enforce, so loops
    // should go by size().
    static constexpr int32_t MODE_SLOTS = 22;

    // The fill value is spelled out because a vector given only a size would hold the enumerator
    // numbered 0, whichever that is.
    std::vector<HoType::Type> loopedModes =
        std::vector<HoType::Type>(MODE_SLOTS, HoType::Type::NONE);
    std::vector<HoType::Type> startModes =
        std::vector<HoType::Type>(MODE_SLOTS, HoType::Type::NONE);
    std::vector<HoModeData> hoModes;
    // Starts with six default rewards, so the list is not empty even when nothing was configured.
    std::vector<FacebookReward> facebookRewards = std::vector<FacebookReward>(MaxFacebookRewards);
    GameParameters gameParameters;
    Monetization monetization;
    std::vector<InGameVideoData> inGameVideoData;
    std::vector<PromotionForCollectionData> promotionForCollectionData;
    SafeContainer safeContainer;
    ReturnToGameGiftContainer returnToGameGiftContainer;

    // Entries that are not NONE, in order.
    std::vector<HoType::Type> GetStartModes() const;
    // The result is a new list, and changing it leaves the record as it was. Dropping NONE shifts
    // positions: with NONE in slot 0, the mode of slot 1 comes back at index 0.
    std::vector<HoType::Type> GetLoopedModes() const;
};

}  // namespace game
