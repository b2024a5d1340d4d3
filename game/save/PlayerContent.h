#pragma once

#include "game/content/records/LocationRecords.h"
#include "game/content/records/SectorRecords.h"

#include <string>
#include <vector>

namespace game {

class MapDatabase;
struct GameParameters;

// What the player state and the save migrations read of the content database,
// through the content manager's slot.
class PlayerContent {
public:
    // The map's database, or nullptr while it is not loaded.
    static const MapDatabase* Database(const std::string& mapId);
    // Empty while the map's content is not loaded.
    static const std::vector<Sector>& Sectors(const std::string& mapId);
    static const Sector* GetSector(const std::string& mapId, const std::string& sectorId);
    static const Location* GetLocation(const std::string& mapId, const std::string& sectorId,
                                       const std::string& locationId);
    // Id of the first sector holding the location; empty when none does.
    static std::string GetSectorForLocation(const std::string& mapId,
                                            const std::string& locationId);
    static const GameParameters* GetGameParameters(const std::string& mapId);

    // The unlock rows of the location's kind without the empty ones.
    static std::vector<UnlockLocationRequirement> UnlockRequirements(const Location& location);
    // `value` of the first PRESTIGE unlock row, or false when there is none.
    static bool PrestigeRequirement(const Location& location, int32_t& out);
    // A hidden-object, cutscene or minigame location.
    static bool IsPlayable(const Location& location);
};

}  // namespace game
