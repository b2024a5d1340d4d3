#pragma once

#include "game/core/Config.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

enum class LootBoxType : int32_t { NORMAL_BOX = 0, SPECIAL_BOX = 1, NONE = 2 };

// The enum value's name, as analytics and content spell it.
constexpr std::string_view LootBoxTypeName(LootBoxType type) {
    switch (type) {
        case LootBoxType::NORMAL_BOX:
            return "NORMAL_BOX";
        case LootBoxType::SPECIAL_BOX:
            return "SPECIAL_BOX";
        default:
            return "NONE";
    }
}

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
