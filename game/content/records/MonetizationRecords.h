#pragma once

#include "game/core/Config.h"

#include <cstdint>
#include <vector>

namespace game {

// A per-feature choice between premium currency and a rewarded ad.
struct MonetizationParams {
    enum class PlatformType : int32_t { ANDROID = 0, IOS = 1, NONE = 2 };
    enum class Type : int32_t {
        WOF_SPECIAL_CURRENCY = 0,
        WOF_TOOLS = 1,
        BASIC_HINT = 2,
        PUZZLE = 3,
        EXTRA_ENERGY = 4,
        WOF_NEXT_GAME = 5,
        WOF_DOUBLE_REWARD = 6,
        NONE = 7,
    };

    PlatformType Platform = PlatformType::NONE;
    Type ParamType = Type::NONE;
    bool UseAds = false;
    int32_t SpecialCurrencyCost = -1;
};

struct Monetization {
    std::vector<MonetizationParams> data;
};

// A reward of connecting to the social network.
struct FacebookReward {
    Config::Resources type = Config::Resources::NONE;
    int32_t value = -1;
};

}  // namespace game
