/*
 * Rebuilds the player level from two sources: the distinct prestige thresholds of the playable
 * locations on the last scene's map, and the prestige the player holds.
 */
#include "game/save/Patch_0001.h"

#include "game/core/GameManager.h"
#include "game/save/PlayerContent.h"
#include "game/save/PlayerManager.h"

#include <algorithm>
#include <vector>

namespace game {

void Patch_0001::Apply() {
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        return;
    }
    std::vector<int32_t> thresholds;
    for (const Sector& s : PlayerContent::Sectors(player->LastSceneId())) {
        for (const Location& l : s.locations) {
            int32_t value = 0;
            if (PlayerContent::IsPlayable(l) && PlayerContent::PrestigeRequirement(l, value)) {
                thresholds.push_back(value);
            }
        }
    }
    // std::unique drops only neighbouring equals, so the list has to be sorted first.
    std::sort(thresholds.begin(), thresholds.end());
    thresholds.erase(std::unique(thresholds.begin(), thresholds.end()), thresholds.end());
    int32_t level = 1;
    if (thresholds.size() >= 2) {
        int32_t prestige =
            std::min(player->GetResource(Config::Resources::PRESTIGE), thresholds.back());
        // The lowest threshold stands for level 1, so counting starts at index 1. With thresholds
        // 0, 10, 25 and prestige 12, only 10 is reached and the level becomes 2.
        for (size_t i = 1; i < thresholds.size(); ++i) {
            if (thresholds[i] <= prestige) {
                ++level;
            }
        }
    }
    player->SetPlayerLevel(level);
}

}  // namespace game
