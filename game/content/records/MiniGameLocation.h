/*
 * Stores the puzzle part of a location, with most of its row lists padded to five default entries.
 * Readers that want only filled rows go through the filtering queries, since the raw lists keep
 * their gaps.
 */
#pragma once

#include "game/content/records/SceneRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// The puzzle part of a location.
struct MiniGameLocation {
    static constexpr int32_t MAX_REQUIREMENTS = 5;

    std::vector<UnlockLocationRequirement> unlockRequirements =
        std::vector<UnlockLocationRequirement>(MAX_REQUIREMENTS);
    std::vector<std::string> dialogs = std::vector<std::string>(5);
    std::vector<SceneRequiredResource> requiredResources =
        std::vector<SceneRequiredResource>(MAX_REQUIREMENTS);
    std::vector<SceneReward> rewards = std::vector<SceneReward>(MAX_REQUIREMENTS);
    // Starts empty rather than padded, so its size is the real row count.
    std::vector<SceneReward> levelUpRewards;
    std::string eventId;
    std::string minigameMusicId;
    int32_t maxTime = -1;
    int32_t thresholds = 4;
    int32_t maxEnergy = -1;

    std::vector<UnlockLocationRequirement> GetUnlockRequirements() const;
};

}  // namespace game
