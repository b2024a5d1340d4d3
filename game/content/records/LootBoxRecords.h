#pragma once

#include "game/core/Config.h"

#include <cstdint>
#include <string>

namespace game {

enum class LootBoxType : int32_t { NORMAL_BOX = 0, SPECIAL_BOX = 1, NONE = 2 };

// One row of the loot table.
struct LootBox {
    std::string id;
    LootBoxType type = LootBoxType::NONE;
    Config::Resources rewardType = Config::Resources::NONE;
    float ration = 0.0f;
    int32_t min = -1;
    int32_t max = -1;
};

}  // namespace game
