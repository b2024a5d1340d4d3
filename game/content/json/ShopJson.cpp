/*
 * Maps the shop, its items and their rewards to and from JSON.
 */
#include "game/content/json/RecordJson.h"

namespace game {

CONTENT_FIELDS(ShopItemReward) {
    F(Type);
    F(ItemBehaviour);
    F(Value);
}
// The App Store keys are spelled with a capital S, unlike those of FlyingObject. Package ids of
// all four stores are written, even when they are empty.
CONTENT_FIELDS(ShopItem) {
    F(category);
    F(id);
    F(lockitId);
    F(imageId);
    F(order);
    F(visible);
    F(price);
    F(currency);
    F(googlePlayPackageId);
    F(appStorePackageId);
    F(amazonStorePackageId);
    F(steamStorePackageId);
    F(discountId);
    F(startTimestamp);
    F(endTimestamp);
    F(promotionWindowOrder);
    F(isBestOffer);
    F(bonusPrice);
    F(bonusCurrency);
    F(bonusGooglePlayPackageId);
    F(bonusAppStorePackageId);
    F(bonusAmazonStorePackageId);
    F(bonusSteamStorePackageId);
    F(rewards);
}
CONTENT_FIELDS(Shop) {
    F(items);
}

CONTENT_JSON_DEFINE(ShopItemReward)
CONTENT_JSON_DEFINE(ShopItem)
CONTENT_JSON_DEFINE(Shop)

}  // namespace game
