/*
 * Holds every saved part by value and pairs each with its key in the file. SaveCborReader matches
 * incoming keys against the Fields() table and reads each value through the member pointer found
 * there, so a part takes shape without code of its own here. Keys outside the table end up in
 * `extra`.
 */
#pragma once

#include "game/save/records/MapRecords.h"
#include "game/save/records/PlayerRecords.h"
#include "game/save/records/ProgressionRecords.h"
#include "game/save/records/RecordField.h"
#include "game/save/records/RewardRecords.h"
#include "game/save/records/ShopRecords.h"

#include <optional>
#include <vector>

namespace game {

// The whole progress of the player: the root record of the save file. Parts
// that may be none in the file are optional here.
struct SaveData {
    // SaveFile::Decode refuses a save unless this is a map with a non-empty text playerId and an
    // integer patch. It looks for the key by its literal name, so a rename must be made there too.
    std::optional<PlayerInfo> playerInfo;
    std::optional<MapDataList> mapData;
    std::vector<HintData> hintData;
    // A separate key from hintData despite the shared type; each fills its own list.
    std::vector<HintData> hintsData;
    std::vector<InventoryData> inventoryData;
    // An empty list passes the completeness check, but a missing key or null does not.
    std::vector<ResourceData> resourceData;
    std::optional<QuestData> questData;
    std::optional<NewQuestData> newQuestData;
    std::optional<CollectionData> collectionData;
    std::optional<DialogData> dialogData;
    std::optional<WatchedCutscenes> watchedCutscenes;
    // The member hides its type's name inside the struct, hence the `game::`. Keys are matched
    // case-sensitively, capital L included.
    std::optional<game::LootBoxElementData> LootBoxElementData;
    std::optional<ShopData> shopData;
    std::optional<FlyingObjectContainerData> flyingObjectData;
    std::optional<GameEventsData> gameEventsData;
    std::optional<EffectsData> effectsData;
    std::optional<SpecialOffersData> specialOffersData;
    std::optional<MapDecorationSaveData> mapDecorationData;
    std::optional<AchievementsData> achievementsData;
    std::optional<DailyData> dailyData;
    std::optional<VideoSaveData> videoSaveData;
    std::optional<LibrarySaveData> librarySaveData;
    std::optional<SafeSaveData> safeSaveData;
    std::optional<ReturnToGameGiftSaveData> returnToGameGiftSaveData;
    std::optional<ChallengeSaveData> challengeSaveData;
    // Left out of Fields(), and replaced at the end of each CBOR read.
    RawJson extra;

    static constexpr auto Fields() {
        using R = SaveData;
        // The reader tries the entry after the last match first, then scans them all, so order
        // affects speed, not results. It accepts at most 64 entries.
        return std::make_tuple(
            Field("playerInfo", &R::playerInfo), Field("mapData", &R::mapData),
            Field("hintData", &R::hintData), Field("hintsData", &R::hintsData),
            Field("inventoryData", &R::inventoryData), Field("resourceData", &R::resourceData),
            Field("questData", &R::questData), Field("newQuestData", &R::newQuestData),
            Field("collectionData", &R::collectionData), Field("dialogData", &R::dialogData),
            Field("watchedCutscenes", &R::watchedCutscenes),
            Field("LootBoxElementData", &R::LootBoxElementData), Field("shopData", &R::shopData),
            Field("flyingObjectData", &R::flyingObjectData),
            Field("gameEventsData", &R::gameEventsData), Field("effectsData", &R::effectsData),
            Field("specialOffersData", &R::specialOffersData),
            Field("mapDecorationData", &R::mapDecorationData),
            Field("achievementsData", &R::achievementsData), Field("dailyData", &R::dailyData),
            Field("videoSaveData", &R::videoSaveData),
            Field("librarySaveData", &R::librarySaveData), Field("safeSaveData", &R::safeSaveData),
            Field("returnToGameGiftSaveData", &R::returnToGameGiftSaveData),
            Field("challengeSaveData", &R::challengeSaveData));
    }
    bool operator==(const SaveData&) const = default;
};

}  // namespace game
