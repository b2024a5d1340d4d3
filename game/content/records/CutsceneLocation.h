#pragma once

#include "game/content/records/SceneRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// The story part of a location.
struct CutsceneLocation {
    static constexpr int32_t MAX_REQUIREMENTS = 5;
    static constexpr int32_t MAX_TIPS = 10;

    std::vector<UnlockLocationRequirement> unlockRequirements =
        std::vector<UnlockLocationRequirement>(MAX_REQUIREMENTS);
    std::vector<std::string> dialogs = std::vector<std::string>(5);
    std::vector<std::string> tips = std::vector<std::string>(MAX_TIPS);
    std::vector<SceneReward> levelUpRewards;
    std::vector<SceneRequiredResource> requiredResources =
        std::vector<SceneRequiredResource>(MAX_REQUIREMENTS);
    std::string eventId;
    std::string cutsceneMusicId;

    // Each query is a new list in content order, without the rows that are not set.
    std::vector<UnlockLocationRequirement> GetUnlockRequirements() const;
    std::vector<std::string> GetSpecialObjectFromUnlockRequirements() const;
    std::vector<std::string> GetDialogs() const;
    std::vector<SceneRequiredResource> GetSceneRequiredResource() const;
    std::vector<std::string> GetTips() const;
};

}  // namespace game
