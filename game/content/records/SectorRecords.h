#pragma once

#include "game/content/records/LocationRecords.h"
#include "game/core/Config.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct UnlockSectorRequirement {
    Config::Resources resource = Config::Resources::NONE;
    int32_t value = -1;
    std::string sectorId;
};

struct SectorUpgradeResource {
    Config::Resources type = Config::Resources::NONE;
    int32_t value = -1;
};

struct SectorUpgradeReward {
    Config::Resources type = Config::Resources::NONE;
    int32_t value = -1;
};

// One building step of a building sector's level.
struct SectorBuildingUpgrade {
    std::string actionId;
    SectorUpgradeReward reward;
    std::string dialogId;
};

// One level of a sector's ladder; entry i of Sector::upgrades describes level i.
struct SectorUpgrade {
    static constexpr int32_t MAX_RESOURCE_DATA = 5;
    static constexpr int32_t MAX_REWARD_DATA = 5;
    static constexpr int32_t MAX_BUILDING_UPGRADE_DATA = 8;

    std::string imageId;
    int32_t level = -1;
    int32_t time = -1;
    std::vector<SectorUpgradeResource> resources =
        std::vector<SectorUpgradeResource>(MAX_RESOURCE_DATA);
    std::vector<SectorUpgradeReward> rewards = std::vector<SectorUpgradeReward>(MAX_REWARD_DATA);
    std::vector<SectorBuildingUpgrade> buildingUpgrade =
        std::vector<SectorBuildingUpgrade>(MAX_BUILDING_UPGRADE_DATA);

    // Rows whose type is not NONE, in order.
    std::vector<SectorUpgradeResource> GetResources() const;
    std::vector<SectorUpgradeReward> GetRewards() const;
};

struct Sector {
    // Declared by the content; the map's state lives elsewhere.
    enum class State : int32_t { INACTIVE = 0, BLOCKED = 1, UNBLOCKED = 2 };

    std::string id = "New Sector";
    std::vector<UnlockSectorRequirement> requirements;
    std::vector<Location> locations;
    std::vector<SectorUpgrade> upgrades;
    bool isBuildingUpgrade = false;
    std::string sectorMusicId;

    const Location* FindLocation(const std::string& locationId) const;
    // The value of the STARS row, or 0 when there is none.
    int32_t GetStarsRequirement() const;
};

}  // namespace game
