#pragma once

#include "game/content/records/MiniGameLocation.h"

#include <string>
#include <vector>

namespace game {

// Queries of a puzzle record; each returns a new list in row order.

// The special objects its unlock rows ask for.
std::vector<std::string> GetSpecialObjectFromUnlockRequirements(const MiniGameLocation& puzzle);
// The dialog ids that are set.
std::vector<std::string> GetDialogs(const MiniGameLocation& puzzle);
// The cost rows that are set.
std::vector<SceneRequiredResource> GetSceneRequiredResource(const MiniGameLocation& puzzle);
// The reward rows that are set; the first is what the summary pays.
std::vector<SceneReward> GetSceneReward(const MiniGameLocation& puzzle);

}  // namespace game
