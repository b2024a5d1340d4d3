#pragma once

// The content database of one map, stored as JSON inside the "content" bundle.
//
// Storage. The "content" bundle holds the asset "Map_0" as the zip entry
// "Map_0.json" (an entry named exactly "Map_0" is read too); the built-in copy is
// the resource "Maps/Map_0_Orvo.json". Scene bundle X holds "X_v{n}.json" (layout
// version n) and the atlas "X.atlas.json" (engine SpriteAtlas frame table) with
// its pages as entries named in the table; "flyingobjects" holds "FO_{id}.json"
// templates; "library_{person}" holds its texts and "images.atlas.json". The
// resource definitions are the built-in "ResourceMaterials/Resource_Materials_Orvo.json":
//   {"resources": [{"id": "", "image": "", "price": 0, "type": 0}]}
//
// JSON shape: keys are the field names below, in this order; enums and
// Config::Resources are numbers, bools are booleans, texts strings, 64-bit
// timestamps integers. A missing key (or a value of the wrong type) reads as the
// record's default; unknown keys are ignored. "shop" and "flyingObjects" may be
// null or absent (unset). Lists replace the default rows of a new record.
//
// {
//  "id": "orvo",
//  "additionalFeature": {
//   "loopedModes": [22], "startModes": [0],                       // HoType.Type
//   "hoModes": [{"type": 8, "locationId": ""}],
//   "facebookRewards": [{"type": 19, "value": -1}],
//   "gameParameters": {"speedUpUpgradeTimeInSeconds", "extraEnergyAdCounter",
//     "extraEnergyValue", "specialBookAdShopSlotVideoTimeInSeconds",
//     "specialBookAdShopSlotStarsReq", "specialBookAdShopSlotReward",
//     "mainCurrencyAdShopSlotVideoTimeInSeconds",
//     "specialCurrencyAdShopSlotVideoTimeInSeconds", "wheelOfFortuneAdShopSlotVideoInSeconds",
//     "mainAndSpecialCurrencyAdShopSlotStarsReq", "mainCurrencyAdShopSlotReward",
//     "specialCurrencyAdShopSlotReward", "wheelOfFortuneAdCounter",
//     "wheelOfFortuneAdSlotStarsReq", "wheelOfFortuneShopId" (text),
//     "wheelOfFortuneSpecialCurrencyId" (text), "ratingStarsRequirement",
//     "collectionProbability" (float), "hintCounter", "mapMusicId" (text),
//     "starsNeededToShowPromotionWindow", "ratingFormUrl" (text), "ratingFormStars",
//     "ratingStarsInterval", "wheelOfFortuneBonusAds", "reducedEnergyTime",
//     "libraryLockedStarsRequirement", "hoWheelOfFortuneAds",
//     "newsletterSpecialCurrencyReward", "newBookRewardsCost", "energyRefillTime",
//     "basicEnergyValue", "reelRewardValue", "stepComboReward", "campaignUrl" (text),
//     "campaignRewardInSpecialCurrency", "numberOfScenesToShowPromotionWindow",
//     "puzzleAds"},                                               // integers unless marked
//   "monetization": {"data": [{"Platform": 0, "ParamType": 4, "UseAds": false,
//                              "SpecialCurrencyCost": -1}]},
//   "inGameVideoData": [{"id", "stars", "url", "rewardResource", "rewardValue"}],
//   "promotionForCollectionData": [{"time": -1, "discount": 0.0}],
//   "safeContainer": {"safes": [{"safeId", "durationOfShowingSafe", "googlePlayPackageId",
//     "appStorePackageId", "amazonStorePackageId", "steamStorePackageId",
//     "safeResources": [{"maxNumber": -1, "resource": 19}]}]},
//   "returnToGameGiftContainer": {"gifts": [{"giftId", "resource", "numberOfResource",
//                                            "timeToCollectGift"}]}
//  },
//  "sectors": [{
//   "id": "sector_46",
//   "requirements": [{"resource": 0, "value": 0, "sectorId": ""}],
//   "locations": [{
//    "id", "isHO", "hoLocation": HOLocation, "isCutscene", "cutsceneLocation": CutsceneLocation,
//    "isMiniGame", "miniGameLocation": MiniGameLocation, "prestigeLevel", "postprocessType"}],
//   "upgrades": [{"imageId", "level", "time",
//     "resources": [{"type", "value"}], "rewards": [{"type", "value"}],
//     "buildingUpgrade": [{"actionId", "reward": {"type", "value"}, "dialogId"}]}],
//   "isBuildingUpgrade": false,
//   "sectorMusicId": ""}],
//  "collections": [{"id", "order", "items": [{"id", "value", "price", "collectionId"}],
//                   "rewards": [{"id", "type", "value"}]}],
//  "dialogs": [{"id", "backgroundId", "persons": [3 texts], "names": [3 texts],
//               "personVersions": [3 numbers], "speakingPerson", "specialObjectId", "textId",
//               "order"}],
//  "quests": [{"Id", "Type", "Requirement": {"Id", "Resource", "Book", "Value"},
//              "DailyRequirement": {"Resources": [{"Resource", "Amount"}], "Character"},
//              "Reward": {"Resources": [numbers], "ImageId", "Book", "Amount"},
//              "LockitId", "IsDaily", "SkipPrice": {"Resource", "Amount"}}],
//  "lootBoxs": [{"id", "type", "rewardType", "ration" (float), "min", "max"}],
//  "wheelsOfFortune": [{"Id", "Rewards": [{"Type", "Id", "Image", "Amount", "Angle",
//                                          "TintR", "TintG", "TintB"}], "StudsSpacing"}],
//  "effects": [{"Id", "BeginType", "BeginTypeValue" (text), "FinishType",
//               "FinishTypeValue" (text), "ResourceType", "ResourceAmount",
//               "ResourceInterval"}],
//  "shop": {"items": [ShopItem: "category", "id", "lockitId", "imageId", "order", "visible",
//     "price", "currency", "googlePlayPackageId", "appStorePackageId",
//     "amazonStorePackageId", "steamStorePackageId", "discountId", "startTimestamp",
//     "endTimestamp", "promotionWindowOrder", "isBestOffer", "bonusPrice", "bonusCurrency",
//     "bonusGooglePlayPackageId", "bonusAppStorePackageId", "bonusAmazonStorePackageId",
//     "bonusSteamStorePackageId", "rewards": [{"Type", "ItemBehaviour", "Value"}]]},
//  "flyingObjects": {"maxObjectsOnMap", "timeToSpecialCurrency" (float), "objects": [{
//     "id", "order", "unlockRequirements": [{"value", "type"}], "buildingTime", "rewardTime",
//     "rewards": [{"value", "type"}], "sellRewards": [{"value", "type"}], "bestOffer",
//     "special", "price", "currency", "googlePlayPackageId", "appstorePackageId",
//     "amazonStorePackageId", "showPromotion", "discountId", "discountTime",
//     "discountValue" (float), "bonusPrice", "bonusCurrency", "bonusGooglePlayPackageId",
//     "bonusAppstorePackageId", "bonusAmazonStorePackageId", "gameEventId", "lockitId",
//     "isDailyReward"}]},
//  "gameEvents": {"Events": [{"Id", "InitialTimestamp", "EndTimestamp",
//     "HangarEventTabLockitId", "WindowData": [{"WindowTitleId", "TitleId", "DescriptionId",
//     "ImageName", "EventImage", "Destination", "ShareLink", "ShareReward": SceneReward,
//     "PromoCode", "EffectId"}]}]},
//  "dailyRewards": {"Data": [{"Id", "Days": [{"Rewards": [SceneReward], "IconName",
//     "CollectionRewardTypeValue", "CollectionRewardData", "CollectionsAmount", "Book",
//     "BooksAmount", "FlyingObjectId", "AlternativeReward": SceneReward,
//     "AlternativeRewardIcon", "HintType", "HintsAmount", "HintIconName", "IsResourceReward",
//     "IsCollectionReward", "IsBookReward", "IsFlyingObject", "IsHint"}], "Type"}]},
//  "mapDecorations": {"Data": [{"Id", "Order", "SectorId",
//     "Rewards": [{"Value", "Type", "Behaviour", "Data"}], "Price", "Currency"}]}
// }
//
// HOLocation: {"unlockRequirements": [UnlockLocationRequirement], "dialogBackgroundId",
//   "dialogVideoId", "dialogIdBefore", "dialogIdAfter", "versions": [5 texts], "hoType",
//   "useFlashLight", "rewards": [SceneReward], "levelUpRewards": [SceneReward],
//   "requiredResources": [SceneRequiredResource], "wheelsOfFortune": [texts],
//   "wheelOfFortuneRepeats": [numbers], "specialObjects": [texts], "lastItem": [bools],
//   "collectionItems": [texts], "sceneTime", "itemScore", "timeScore", "hintScore",
//   "precisionScore", "itemCountMin", "itemCountMax", "stars": [5 numbers],
//   "extraLeaderboardScore", "eventId", "hoMusicId"}
// CutsceneLocation: {"unlockRequirements", "dialogs": [texts], "tips": [texts],
//   "levelUpRewards", "requiredResources", "eventId", "cutsceneMusicId"}
// MiniGameLocation: {"unlockRequirements", "dialogs": [texts], "requiredResources",
//   "rewards", "levelUpRewards", "eventId", "minigameMusicId", "maxTime", "thresholds",
//   "maxEnergy"}
// UnlockLocationRequirement: {"resource", "value", "specialObjectId", "cutsceneId"}
// SceneReward: {"resource", "value", "main", "minValue"}
// SceneRequiredResource: {"resource", "value"}
// Layout text "X_v{n}": {"layers": [{"type", "name", "images": [{"type", "name", "x", "y"}]}]}

#include "game/content/records/AdditionalFeature.h"
#include "game/content/records/CollectionRecords.h"
#include "game/content/records/DailyRewardRecords.h"
#include "game/content/records/DialogRecords.h"
#include "game/content/records/EffectRecords.h"
#include "game/content/records/FlyingObjectRecords.h"
#include "game/content/records/GameEventRecords.h"
#include "game/content/records/LootBoxRecords.h"
#include "game/content/records/MapDecorationRecords.h"
#include "game/content/records/QuestRecords.h"
#include "game/content/records/SectorRecords.h"
#include "game/content/records/ShopRecords.h"
#include "game/content/records/WheelOfFortuneRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

class MapDatabase {
public:
    std::string id;
    AdditionalFeature additionalFeature;
    std::vector<Sector> sectors;
    std::vector<Collection> collections;
    std::vector<Dialog> dialogs;
    std::vector<Quest> quests;
    std::vector<LootBox> lootBoxs;
    std::vector<WheelOfFortune> wheelsOfFortune;
    std::vector<EffectArgs> effects;
    std::optional<Shop> shop;
    std::optional<FlyingObjects> flyingObjects;
    GameEvents gameEvents;
    DailyRewards dailyRewards;
    MapDecorations mapDecorations;

    // A new asset of the authoring tool (empty id) takes the defaults of a new map.
    void OnEnable();

    // List editing by index, for the authoring tool; out-of-range indices do nothing
    // or give null.
    void AddSector() { sectors.emplace_back(); }
    void RemoveSectorAt(int32_t index);
    void RemoveAllSectors() { sectors.clear(); }
    const Sector* GetSector(int32_t index) const;
    int32_t SectorsCount() const { return static_cast<int32_t>(sectors.size()); }
    // Empty text when either index is out of range.
    std::string GetLocationId(int32_t sectorIndex, int32_t locationIndex) const;

    void AddCollection() { collections.emplace_back(); }
    void RemoveCollectionAt(int32_t index);
    const Collection* GetCollectionAt(int32_t index) const;
    int32_t CollectionsCount() const { return static_cast<int32_t>(collections.size()); }

    void AddDialog() { dialogs.emplace_back(); }
    void RemoveDialogAt(int32_t index);
    const Dialog* GetDialogAt(int32_t index) const;
    int32_t DialogsCount() const { return static_cast<int32_t>(dialogs.size()); }

    void AddLootBox() { lootBoxs.emplace_back(); }
    void RemoveLootBox(int32_t index);
    // Removes the row at that address, when it is one of ours.
    void RemoveLootBox(const LootBox* row);
    const LootBox* GetLootBoxAt(int32_t index) const;
    int32_t LootBoxCount() const { return static_cast<int32_t>(lootBoxs.size()); }

    void AddShopItem();
    void RemoveShopItemAt(int32_t index);
    const ShopItem* GetShopItemAt(int32_t index) const;
    int32_t ShopItemsCount() const;

    void AddFlyingObject();
    void RemoveFlyingObjectAt(int32_t index);
    const FlyingObject* GetFlyingObjectAt(int32_t index) const;
    int32_t FlyingObjectsCount() const;

    void AddGameEvent() { gameEvents.Events.emplace_back(); }
    void RemoveGameEventAt(int32_t index);
    const GameEvent* GetGameEventAt(int32_t index) const;
    int32_t GameEventsCount() const { return static_cast<int32_t>(gameEvents.Events.size()); }

    void AddDailyReward() { dailyRewards.Data.emplace_back(); }
    void RemoveDailyRewardAt(int32_t index);
    const DailyRewardData* GetDailyRewardAt(int32_t index) const;
    int32_t DailyRewardsCount() const { return static_cast<int32_t>(dailyRewards.Data.size()); }
};

// A plain record with the fields of MapDatabase; the game does not read it.
using MapDatabaseTemp = MapDatabase;

}  // namespace game
