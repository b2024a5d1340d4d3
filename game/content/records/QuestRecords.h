/*
 * Models a quest as a single value holding its goal, reward and skip price. An ordinary goal is
 * one requirement with one value, while a daily goal is a list of resource and amount pairs plus a
 * character. Quest stores both forms side by side, and the types do not enforce that only the one
 * matching IsDaily is filled.
 */
#pragma once

#include "game/content/records/LootBoxRecords.h"
#include "game/core/Config.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// A resource and an amount: a skip price, or one daily target.
struct SkipPrice {
    Config::Resources Resource = Config::Resources::NONE;
    int32_t Amount = 0;
};

struct QuestRequirement {
    std::string Id;
    Config::Resources Resource = Config::Resources::NONE;
    LootBoxType Book = LootBoxType::NONE;
    int32_t Value = 0;
};

struct DailyQuestRequirement {
    std::vector<SkipPrice> Resources;
    std::string Character;
};

struct QuestReward {
    // There are no separate amounts for these entries; Amount is the only number the reward holds.
    std::vector<Config::Resources> Resources;
    std::string ImageId;
    // Anything but NONE: the reward is Amount books of that kind.
    LootBoxType Book = LootBoxType::NONE;
    int32_t Amount = 0;
};

// The SkipPrice member has the same name as its type, so the declaration spells the type with its
// namespace to keep the two apart.
struct Quest {
    enum class QuestType : int32_t {
        UPGRADE_SECTOR = 0,
        UNLOCK_SECTOR = 1,
        REACH_GENERAL_RESOURCES = 2,
        GET_RESOURCES = 3,
        REACH_GENERAL_STARS = 4,
        GET_STARS = 5,
        GET_HO_SCENE_STARS = 6,
        PLAY_LOCATION = 7,
        PLAY_LOCATIONS = 8,
        COLLECT_COLLECTION = 9,
        COLLECT_COLLECTIONS = 10,
        BUY_FLYING_OBJECT = 11,
        BUY_FLYING_OBJECTS = 12,
        ACQUIRE_FLYING_OBJECTS = 13,
        BUY_MAP_DECORATION = 14,
        BUY_MAP_DECORATIONS = 15,
        ACQUIRE_MAP_DECORATIONS = 16,
        OPEN_BOOK = 17,
        OPEN_BOOKS = 18,
        UPGRADE_SECTORS = 19,
        UNLOCK_SECTORS = 20,
        WATCH_VIDEO = 21,
        NONE = 22,
    };

    std::string Id;
    QuestType Type = QuestType::NONE;
    QuestRequirement Requirement;
    DailyQuestRequirement DailyRequirement;
    QuestReward Reward;
    std::string LockitId;
    bool IsDaily = false;
    ::game::SkipPrice SkipPrice;
};

}  // namespace game
