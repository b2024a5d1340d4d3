#pragma once

#include "game/core/Config.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// A video of the in-game video list.
struct InGameVideoData {
    std::string id;
    int32_t stars = 0;
    std::string url;
    Config::Resources rewardResource = Config::Resources::NONE;
    int32_t rewardValue = -1;
};

// A gift for coming back after an absence.
struct ReturnToGameGift {
    std::string giftId;
    // ENERGY means infinite energy for numberOfResource seconds.
    Config::Resources resource = Config::Resources::NONE;
    int32_t numberOfResource = 0;
    int32_t timeToCollectGift = 0;
};

struct ReturnToGameGiftContainer {
    std::vector<ReturnToGameGift> gifts;

    void AddGift() {
        gifts.emplace_back();
        gifts.back().giftId = "NONE";
    }
};

}  // namespace game
