#pragma once

#include "game/content/records/CollectionRecords.h"
#include "game/content/records/SceneRecords.h"

#include <optional>
#include <vector>

namespace game {

// What one play granted: the collection item it won, if any, and the rewards
// with their final amounts.
struct RewardObject {
    std::optional<CollectionRequirement> collection;
    std::vector<SceneReward> rewards;

    const std::optional<CollectionRequirement>& Collection() const { return collection; }
    void SetCollection(std::optional<CollectionRequirement> c) { collection = std::move(c); }
    const std::vector<SceneReward>& Rewards() const { return rewards; }
    void SetRewards(std::vector<SceneReward> r) { rewards = std::move(r); }
};

}  // namespace game
