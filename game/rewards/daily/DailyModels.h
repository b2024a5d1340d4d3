#pragma once

#include "engine/core/Object.h"
#include "game/content/records/DailyRewardRecords.h"
#include "game/save/records/RewardRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace game {

class ClaimRewardVideoBookPopup;

// One tab header of the daily window. The header is one button; its
// highlighted face (ActiveGroup) shows while the tab is current.
struct DailyTab {
    enum class Type : int32_t { DAILY_REWARD = 0, VIDEO = 1, NEWS = 2, NONE = 3 };

    Type Tab = Type::NONE;
    engine::Ref<engine::CanvasGroup> ActiveGroup;
    engine::Ref<engine::Button> Inactive;
    engine::Ref<engine::GameObject> InactiveDefaultTitle;
    engine::Ref<engine::GameObject> InactiveAnimatedTitle;
};

// One calendar row: day NumberOfDay of the set, seen from the current day.
struct DailyModel {
    int32_t NumberOfDay = 0;
    int32_t ClaimDay = 0;
    std::string IconName;
    std::vector<SceneReward> Rewards;
    std::optional<DailyCollectionData> CollectionData;
    int32_t CollectionsAmount = 0;
    LootBoxType BookType = LootBoxType::NONE;
    int32_t BooksAmount = 0;
    engine::Ref<ClaimRewardVideoBookPopup> ClaimRewardBookPopup;
    std::string FlyingObjectId;
    int32_t HintType = DailyRewardDay::HINT_NONE;
    int32_t HintsAmount = 0;
    std::string HintIconName;
    SceneReward AlternativeReward;
    std::string AlternativeRewardIcon;
};

// The rows of the video and news tabs; their content comes with the news feed.
struct VideoModel {
    std::string Id;
};
struct NewsModel {
    std::string Id;
};

}  // namespace game
