/*
 * Answers lookups on sector records by scanning their rows in order, without changing them.
 */
#include "game/content/records/SectorRecords.h"

namespace game {

std::vector<SectorUpgradeResource> SectorUpgrade::GetResources() const {
    std::vector<SectorUpgradeResource> out;
    for (const auto& r : resources) {
        if (r.type != Config::Resources::NONE) {
            out.push_back(r);
        }
    }
    return out;
}

std::vector<SectorUpgradeReward> SectorUpgrade::GetRewards() const {
    std::vector<SectorUpgradeReward> out;
    for (const auto& r : rewards) {
        if (r.type != Config::Resources::NONE) {
            out.push_back(r);
        }
    }
    return out;
}

// The first match wins if ids repeat. The pointer refers into the locations list, so it is invalid
// once that list reallocates or the sector is gone; an unknown id gives nullptr.
const Location* Sector::FindLocation(const std::string& locationId) const {
    for (const auto& location : locations) {
        if (location.id == locationId) {
            return &location;
        }
    }
    return nullptr;
}

// Only the first STARS row counts; later ones are not added up.
int32_t Sector::GetStarsRequirement() const {
    for (const auto& row : requirements) {
        if (row.resource == Config::Resources::STARS) {
            return row.value;
        }
    }
    return 0;
}

}  // namespace game
