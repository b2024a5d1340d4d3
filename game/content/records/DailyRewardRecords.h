/*
 * Describes the daily reward calendar: DailyRewards holds the sets, a set holds its days, and a
 * day can carry several kinds of reward side by side.
 */
#pragma once

#include "game/content/records/LootBoxRecords.h"
#include "game/content/records/SceneRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct DailyRewardDay {
    // These numbers are what the JSON content stores, so existing ones must keep their meaning.
    enum class CollectionRewardType : int32_t {
        Selected = 0,
        Necessary = 1,
        RandomFromCollection = 2,
        Random = 3,
        None = 4,
    };
    // The hint kinds of the hint manager: SINGLE 0, TRIPLE 1, MAGNET 2, NONE 3.
    static constexpr int32_t HINT_NONE = 3;

    std::vector<SceneReward> Rewards;
    std::string IconName;
    CollectionRewardType CollectionRewardTypeValue = CollectionRewardType::None;
    std::string CollectionRewardData;
    int32_t CollectionsAmount = 0;
    LootBoxType Book = LootBoxType::NONE;
    int32_t BooksAmount = 0;
    std::string FlyingObjectId;
    SceneReward AlternativeReward;
    std::string AlternativeRewardIcon;
    // A plain number that starts at 3, because 0 would already mean a SINGLE hint.
    int32_t HintType = HINT_NONE;
    int32_t HintsAmount = 0;
    std::string HintIconName;
    // The flags are independent of each other and of the fields above; filling Rewards does not
    // set IsResourceReward.
    bool IsResourceReward = false;
    bool IsCollectionReward = false;
    bool IsBookReward = false;
    bool IsFlyingObject = false;
    bool IsHint = false;
};

// One calendar set.
struct DailyRewardData {
    // NONE is 2, so a zeroed value would mean STANDARD.
    enum class DailyType : int32_t { STANDARD = 0, NEW_PLAYER = 1, NONE = 2 };

    std::string Id;
    std::vector<DailyRewardDay> Days;
    DailyType Type = DailyType::NONE;
};

struct DailyRewards {
    std::vector<DailyRewardData> Data;
};

}  // namespace game
