/*
 * Maps the map database, its flying objects and decorations, the materials, the constants and the
 * bundle versions to and from JSON. Sections that belong to other families go through the
 * overloads declared in the shared header.
 */
#include "game/content/json/RecordJson.h"

namespace game {

CONTENT_FIELDS(FlyingObjectReward) {
    F(value);
    F(type);
}
// Keys follow the member names letter by letter: this record has appstorePackageId, while ShopItem
// has appStorePackageId. The two lists are not interchangeable.
CONTENT_FIELDS(FlyingObject) {
    F(id);
    F(order);
    F(unlockRequirements);
    F(buildingTime);
    F(rewardTime);
    F(rewards);
    F(sellRewards);
    F(bestOffer);
    F(special);
    F(price);
    F(currency);
    F(googlePlayPackageId);
    F(appstorePackageId);
    F(amazonStorePackageId);
    F(showPromotion);
    F(discountId);
    F(discountTime);
    F(discountValue);
    F(bonusPrice);
    F(bonusCurrency);
    F(bonusGooglePlayPackageId);
    F(bonusAppstorePackageId);
    F(bonusAmazonStorePackageId);
    F(gameEventId);
    F(lockitId);
    F(isDailyReward);
}
CONTENT_FIELDS(FlyingObjects) {
    F(maxObjectsOnMap);
    F(timeToSpecialCurrency);
    F(objects);
}
CONTENT_FIELDS(MapDecorationData) {
    F(Value);
    F(Type);
    F(Behaviour);
    F(Data);
}
CONTENT_FIELDS(MapDecoration) {
    F(Id);
    F(Order);
    F(SectorId);
    F(Rewards);
    F(Price);
    F(Currency);
}
CONTENT_FIELDS(MapDecorations) {
    F(Data);
}
CONTENT_FIELDS(Resource) {
    F(id);
    F(image);
    F(price);
    F(type);
}
CONTENT_FIELDS(Materials) {
    F(resources);
}
// The value is text whatever the type says; a FLOAT of 1.5 is stored as type 1 and value "1.5".
CONTENT_FIELDS(ConstantData) {
    F(type);
    F(name);
    F(value);
}
CONTENT_FIELDS(Constants) {
    F(data);
}
// A section whose key is absent keeps what the record already holds, so loading into a used record
// mixes old and new. The key for loot boxes is spelled lootBoxs.
CONTENT_FIELDS(MapDatabase) {
    F(id);
    F(additionalFeature);
    F(sectors);
    F(collections);
    F(dialogs);
    F(quests);
    F(lootBoxs);
    F(wheelsOfFortune);
    F(effects);
    F(shop);
    F(flyingObjects);
    F(gameEvents);
    F(dailyRewards);
    F(mapDecorations);
}
CONTENT_FIELDS(AssetBundleVersionRecord) {
    F(assetBundleName);
    F(assetBundleVersion);
}
// With maxUpgrades 3 the map bundles are map_0 to map_2.
CONTENT_FIELDS(AssetBundleVersion) {
    F(maxUpgrades);
    F(versions);
}
CONTENT_FIELDS(ContentData) {
    F(version);
}

CONTENT_JSON_DEFINE(FlyingObjectReward)
CONTENT_JSON_DEFINE(FlyingObject)
CONTENT_JSON_DEFINE(FlyingObjects)
CONTENT_JSON_DEFINE(MapDecorationData)
CONTENT_JSON_DEFINE(MapDecoration)
CONTENT_JSON_DEFINE(MapDecorations)
CONTENT_JSON_DEFINE(Resource)
CONTENT_JSON_DEFINE(Materials)
CONTENT_JSON_DEFINE(ConstantData)
CONTENT_JSON_DEFINE(Constants)
CONTENT_JSON_DEFINE(MapDatabase)
CONTENT_JSON_DEFINE(AssetBundleVersionRecord)
CONTENT_JSON_DEFINE(AssetBundleVersion)
CONTENT_JSON_DEFINE(ContentData)

}  // namespace game
