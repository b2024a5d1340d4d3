#pragma once

#include "game/content/records/LocationRecords.h"
#include "game/save/records/MapRecords.h"

#include <optional>

namespace game {

// One row of the location list: the location and the player's record of it,
// none while it was never unlocked.
struct LocationModel {
    Location location;
    std::optional<LocationData> locationData;
};

}  // namespace game
