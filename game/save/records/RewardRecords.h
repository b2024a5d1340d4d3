/*
 * Defines the saved records for loot boxes, flying objects, events, effects, decorations, daily
 * rewards, videos and the return gift. For loot boxes, LootBoxElementData keeps the counts
 * together with a pending draw, whose RewardLoot entries wait to be claimed.
 * FlyingObjectContainerData reuses PromotionData from the shop records, so changing that layout
 * changes this part of the save too.
 */
#pragma once

#include "game/content/records/LootBoxRecords.h"
#include "game/save/records/RecordField.h"
#include "game/save/records/ShopRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// How many books of one type the player holds. The type starts as NONE, so a fresh entry names no
// real kind until it is set.
struct LootBoxItem {
    LootBoxType type = LootBoxType::NONE;
    int32_t count = 0;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("type", &LootBoxItem::type),
                               Field("count", &LootBoxItem::count));
    }
    bool operator==(const LootBoxItem&) const = default;
};

// A level stored per id, starting at 0. The list in LootBoxElementData does not enforce one entry
// per id.
struct HOMasteryLevel {
    std::string id;
    int32_t level = 0;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("id", &HOMasteryLevel::id),
                               Field("level", &HOMasteryLevel::level));
    }
    bool operator==(const HOMasteryLevel&) const = default;
};

// One reward drawn from an opened book.
struct RewardLoot {
    int32_t value = 0;
    // NONE is the unset state; code that hands out the reward needs a real resource here.
    Config::Resources type = Config::Resources::NONE;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("value", &RewardLoot::value),
                               Field("type", &RewardLoot::type));
    }
    bool operator==(const RewardLoot&) const = default;
};

// The rewards of an opened book that the player has not claimed yet; they are
// saved with the lowered count, so a book is never consumed without them.
struct LootBoxPendingDraw {
    // Names the kind of book the rewards came from, since a lowered count does not show by itself
    // which entry was opened.
    LootBoxType type = LootBoxType::NONE;
    std::vector<RewardLoot> rewards;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("type", &LootBoxPendingDraw::type),
                               Field("rewards", &LootBoxPendingDraw::rewards));
    }
    bool operator==(const LootBoxPendingDraw&) const = default;
};

// Counts and the pending draw share one record so that they are saved together. Splitting them
// could leave a lowered count without its rewards.
struct LootBoxElementData {
    std::vector<LootBoxItem> LootBoxItems;
    std::vector<HOMasteryLevel> HoMastery;
    // At most one draw; absent while nothing is pending, so older files read
    // and write back unchanged.
    std::vector<LootBoxPendingDraw> PendingDraw;
    RawJson extra;

    // The first two fields are written even when empty, and only PendingDraw is left out. With all
    // three lists empty the record therefore still has two keys.
    static constexpr auto Fields() {
        return std::make_tuple(
            Field("LootBoxItems", &LootBoxElementData::LootBoxItems),
            Field("HoMastery", &LootBoxElementData::HoMastery),
            FieldOmittedWhenEmpty("PendingDraw", &LootBoxElementData::PendingDraw));
    }
    bool operator==(const LootBoxElementData&) const = default;
};

// One bought object. Its three times are texts that start empty, so an empty text means the time
// has not been set.
struct FlyingObjectData {
    std::string id;
    std::string boughtTime;
    std::string endBuildingTime;
    // Starts at -1, which is no valid index, so an object without a path is distinct from one on
    // path 0.
    int32_t path = -1;
    std::string nextRewardTime;
    bool isNew = false;
    RawJson extra;

    static constexpr auto Fields() {
        using R = FlyingObjectData;
        return std::make_tuple(Field("id", &R::id), Field("boughtTime", &R::boughtTime),
                               Field("endBuildingTime", &R::endBuildingTime),
                               Field("path", &R::path), Field("nextRewardTime", &R::nextRewardTime),
                               Field("isNew", &R::isNew));
    }
    bool operator==(const FlyingObjectData&) const = default;
};

struct FlyingObjectContainerData {
    std::vector<FlyingObjectData> objects;
    // Has the same element type as the promotions list in ShopData, but is a separate list under
    // its own parent.
    std::vector<PromotionData> promotions;
    std::string lastBuiltObjectId;
    RawJson extra;

    static constexpr auto Fields() {
        using R = FlyingObjectContainerData;
        return std::make_tuple(Field("objects", &R::objects), Field("promotions", &R::promotions),
                               Field("lastBuiltObjectId", &R::lastBuiltObjectId));
    }
    bool operator==(const FlyingObjectContainerData&) const = default;
};

// Being listed is the whole state of an event here: there is no time or flag beside the id.
struct GameEventsData {
    std::vector<std::string> initedGameEventsIds;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("initedGameEventsIds", &GameEventsData::initedGameEventsIds));
    }
    bool operator==(const GameEventsData&) const = default;
};

// An effect that is still running, with its times as 64-bit numbers. Default zeros mean that a
// record must be filled in before its times are compared.
struct ActiveEffectData {
    std::string effectId;
    int64_t initTimestamp = 0;
    int64_t finishTimestamp = 0;
    // Kept apart from finishTimestamp; the record does not fix the order of the two.
    int64_t rewardTimestamp = 0;
    RawJson extra;

    static constexpr auto Fields() {
        using R = ActiveEffectData;
        return std::make_tuple(Field("effectId", &R::effectId),
                               Field("initTimestamp", &R::initTimestamp),
                               Field("finishTimestamp", &R::finishTimestamp),
                               Field("rewardTimestamp", &R::rewardTimestamp));
    }
    bool operator==(const ActiveEffectData&) const = default;
};

// Running effects keep their times, while completed ones are reduced to an id. Moving an effect
// between the lists therefore discards its timestamps for good.
struct EffectsData {
    std::vector<ActiveEffectData> activeEffects;
    std::vector<std::string> completeEffects;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("activeEffects", &EffectsData::activeEffects),
                               Field("completeEffects", &EffectsData::completeEffects));
    }
    bool operator==(const EffectsData&) const = default;
};

// Ownership is recorded by id only, so a monument counts as purchased when its id is in the list.
struct MapDecorationSaveData {
    std::vector<std::string> purchasedMonuments;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(
            Field("purchasedMonuments", &MapDecorationSaveData::purchasedMonuments));
    }
    bool operator==(const MapDecorationSaveData&) const = default;
};

// One collection reward of the daily series. The day is stored in the entry, so the list may skip
// days and its index need not match Day.
struct DailyCollectionData {
    int32_t Day = 0;
    std::string CollectionId;
    std::string CollectionElementId;
    RawJson extra;

    static constexpr auto Fields() {
        using R = DailyCollectionData;
        return std::make_tuple(Field("Day", &R::Day), Field("CollectionId", &R::CollectionId),
                               Field("CollectionElementId", &R::CollectionElementId));
    }
    bool operator==(const DailyCollectionData&) const = default;
};

// State of the daily rewards. CurrentDay, Completed and ClaimTimestamp are plain members with no
// check between them, so code that advances the day must update them together.
struct DailyData {
    int32_t CurrentDay = 0;
    bool Completed = false;
    int64_t ClaimTimestamp = 0;
    std::string CurrentSet;
    std::vector<DailyCollectionData> CollectionRewards;
    RawJson extra;

    static constexpr auto Fields() {
        using R = DailyData;
        return std::make_tuple(
            Field("CurrentDay", &R::CurrentDay), Field("Completed", &R::Completed),
            Field("ClaimTimestamp", &R::ClaimTimestamp), Field("CurrentSet", &R::CurrentSet),
            Field("CollectionRewards", &R::CollectionRewards));
    }
    bool operator==(const DailyData&) const = default;
};

// Ids of watched in-game videos, each once.
struct VideoSaveData {
    // The vector does not enforce uniqueness, so whatever adds an id has to look for it first.
    std::vector<std::string> Data;
    RawJson extra;

    static constexpr auto Fields() { return std::make_tuple(Field("Data", &VideoSaveData::Data)); }
    bool operator==(const VideoSaveData&) const = default;
};

// The id is a plain string and not an optional, so "no gift" and an empty id are the same state,
// unlike in SafeSaveData.
struct ReturnToGameGiftSaveData {
    std::string currentGiftId;
    RawJson extra;

    static constexpr auto Fields() {
        return std::make_tuple(Field("currentGiftId", &ReturnToGameGiftSaveData::currentGiftId));
    }
    bool operator==(const ReturnToGameGiftSaveData&) const = default;
};

}  // namespace game
