#pragma once

#include "game/content/records/LocationRecords.h"
#include "game/save/records/MapRecords.h"

#include <optional>
#include <string>

namespace game {

// One row of the all-levels list: a location with its sector and the
// player's record of it; the closing row has no location.
struct LocModel {
    std::optional<::game::Location> Location;
    std::optional<::game::LocationData> LocationData;
    std::string SectorId;
};

}  // namespace game
