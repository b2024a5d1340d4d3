/*
 * Lists the JSON fields of AdditionalFeature and of the records nested in it. Each CONTENT_FIELDS
 * block names one record's members, and the CONTENT_JSON_DEFINE lines at the end name the same
 * records again. Member names serve as the JSON keys, so renaming a member changes the stored
 * format: content saved under the old key then reads as the default.
 */
#include "game/content/json/RecordJson.h"

namespace game {

CONTENT_FIELDS(GameParameters) {
    F(speedUpUpgradeTimeInSeconds);
    F(extraEnergyAdCounter);
    F(extraEnergyValue);
    F(specialBookAdShopSlotVideoTimeInSeconds);
    F(specialBookAdShopSlotStarsReq);
    F(specialBookAdShopSlotReward);
    F(mainCurrencyAdShopSlotVideoTimeInSeconds);
    F(specialCurrencyAdShopSlotVideoTimeInSeconds);
    F(wheelOfFortuneAdShopSlotVideoInSeconds);
    F(mainAndSpecialCurrencyAdShopSlotStarsReq);
    F(mainCurrencyAdShopSlotReward);
    F(specialCurrencyAdShopSlotReward);
    F(wheelOfFortuneAdCounter);
    F(wheelOfFortuneAdSlotStarsReq);
    // Texts and the float collectionProbability are listed just like the integers; the member's
    // own type makes the difference.
    F(wheelOfFortuneShopId);
    F(wheelOfFortuneSpecialCurrencyId);
    F(ratingStarsRequirement);
    F(collectionProbability);
    F(hintCounter);
    F(mapMusicId);
    F(starsNeededToShowPromotionWindow);
    F(ratingFormUrl);
    F(ratingFormStars);
    F(ratingStarsInterval);
    F(wheelOfFortuneBonusAds);
    F(reducedEnergyTime);
    F(libraryLockedStarsRequirement);
    F(hoWheelOfFortuneAds);
    F(newsletterSpecialCurrencyReward);
    F(newBookRewardsCost);
    F(energyRefillTime);
    F(basicEnergyValue);
    F(reelRewardValue);
    F(stepComboReward);
    F(campaignUrl);
    F(campaignRewardInSpecialCurrency);
    F(numberOfScenesToShowPromotionWindow);
    F(puzzleAds);
}
// Keys keep the member's exact spelling, so these start with a capital while most records here use
// a small letter.
CONTENT_FIELDS(MonetizationParams) {
    F(Platform);
    F(ParamType);
    F(UseAds);
    F(SpecialCurrencyCost);
}
// The list sits inside an object, giving {"data": [...]} rather than a bare list; the safe and
// gift containers below are built the same way.
CONTENT_FIELDS(Monetization) {
    F(data);
}
CONTENT_FIELDS(FacebookReward) {
    F(type);
    F(value);
}
CONTENT_FIELDS(InGameVideoData) {
    F(id);
    F(stars);
    F(url);
    F(rewardResource);
    F(rewardValue);
}
CONTENT_FIELDS(PromotionForCollectionData) {
    F(time);
    F(discount);
}
CONTENT_FIELDS(SafeResource) {
    F(maxNumber);
    F(resource);
}
CONTENT_FIELDS(Safe) {
    F(safeId);
    F(durationOfShowingSafe);
    F(googlePlayPackageId);
    F(appStorePackageId);
    F(amazonStorePackageId);
    F(steamStorePackageId);
    F(safeResources);
}
CONTENT_FIELDS(SafeContainer) {
    F(safes);
}
CONTENT_FIELDS(ReturnToGameGift) {
    F(giftId);
    F(resource);
    F(numberOfResource);
    F(timeToCollectGift);
}
CONTENT_FIELDS(ReturnToGameGiftContainer) {
    F(gifts);
}
CONTENT_FIELDS(AdditionalFeature) {
    // The first two lists hold bare mode numbers, as in [22], while hoModes holds objects with a
    // type and a locationId.
    F(loopedModes);
    F(startModes);
    F(hoModes);
    F(facebookRewards);
    F(gameParameters);
    F(monetization);
    F(inGameVideoData);
    F(promotionForCollectionData);
    F(safeContainer);
    F(returnToGameGiftContainer);
}

// A record added above needs a line here too.
CONTENT_JSON_DEFINE(GameParameters)
CONTENT_JSON_DEFINE(MonetizationParams)
CONTENT_JSON_DEFINE(Monetization)
CONTENT_JSON_DEFINE(FacebookReward)
CONTENT_JSON_DEFINE(InGameVideoData)
CONTENT_JSON_DEFINE(PromotionForCollectionData)
CONTENT_JSON_DEFINE(SafeResource)
CONTENT_JSON_DEFINE(Safe)
CONTENT_JSON_DEFINE(SafeContainer)
CONTENT_JSON_DEFINE(ReturnToGameGift)
CONTENT_JSON_DEFINE(ReturnToGameGiftContainer)
CONTENT_JSON_DEFINE(AdditionalFeature)

}  // namespace game
