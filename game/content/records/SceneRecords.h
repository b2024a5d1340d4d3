#pragma once

#include "game/core/Config.h"

#include <cstdint>
#include <string>

namespace game {

// A reward row of a location (also built by wheels, events and daily rewards).
struct SceneReward {
    Config::Resources resource = Config::Resources::NONE;
    // Base amount; for a main reward the exclusive upper bound of the draw.
    int32_t value = -1;
    bool main = false;
    // Inclusive lower bound of a main reward's amount.
    int32_t minValue = -1;
};

// A cost row of a location.
struct SceneRequiredResource {
    Config::Resources resource = Config::Resources::NONE;
    int32_t value = -1;
};

// What unlocks a location; a NONE row without ids is an empty row.
struct UnlockLocationRequirement {
    Config::Resources resource = Config::Resources::NONE;
    int32_t value = -1;
    std::string specialObjectId;
    std::string cutsceneId;

    bool IsEmpty() const {
        return resource == Config::Resources::NONE && specialObjectId.empty() && cutsceneId.empty();
    }
};

}  // namespace game
