/*
 * Looks up maps, sectors, locations and unlock rows in the content database. Each lookup goes
 * through Database, so a missing manager or an unloaded map ends as an empty list or a null
 * pointer further up. The pointers and references it returns belong to the database.
 */
#include "game/save/PlayerContent.h"

#include "game/content/ContentManager.h"
#include "game/content/MapDatabase.h"
#include "game/core/GameManager.h"

#include <vector>

namespace game {

const MapDatabase* PlayerContent::Database(const std::string& mapId) {
    if (ContentManager* content = GameManager::ContentManager.Get()) {
        return content->GetMap(mapId);
    }
    // Only the empty manager slot is logged here; a map that GetMap does not find passes through
    // as nullptr without a message.
    GameManager::LogEmptySlot("ContentManager", "GetMap");
    return nullptr;
}

const std::vector<Sector>& PlayerContent::Sectors(const std::string& mapId) {
    // Static, because the function returns a reference that must outlive the call when there is no
    // database.
    static const std::vector<Sector> none;
    const MapDatabase* db = Database(mapId);
    return db != nullptr ? db->sectors : none;
}

const Sector* PlayerContent::GetSector(const std::string& mapId, const std::string& sectorId) {
    for (const Sector& s : Sectors(mapId)) {
        if (s.id == sectorId) {
            return &s;
        }
    }
    return nullptr;
}

const Location* PlayerContent::GetLocation(const std::string& mapId, const std::string& sectorId,
                                           const std::string& locationId) {
    const Sector* sector = GetSector(mapId, sectorId);
    if (sector == nullptr) {
        return nullptr;
    }
    for (const Location& l : sector->locations) {
        if (l.id == locationId) {
            return &l;
        }
    }
    return nullptr;
}

std::string PlayerContent::GetSectorForLocation(const std::string& mapId,
                                                const std::string& locationId) {
    for (const Sector& s : Sectors(mapId)) {
        for (const Location& l : s.locations) {
            if (l.id == locationId) {
                return s.id;
            }
        }
    }
    return {};
}

const GameParameters* PlayerContent::GetGameParameters(const std::string& mapId) {
    const MapDatabase* db = Database(mapId);
    return db != nullptr ? &db->additionalFeature.gameParameters : nullptr;
}

std::vector<UnlockLocationRequirement> PlayerContent::UnlockRequirements(const Location& location) {
    const std::vector<UnlockLocationRequirement>* rows = nullptr;
    // The first flag that is set decides: a location marked both isHO and isCutscene gives its
    // hidden-object rows. With no flag set, rows stays null and the result is empty.
    if (location.isHO) {
        rows = &location.hoLocation.unlockRequirements;
    } else if (location.isCutscene) {
        rows = &location.cutsceneLocation.unlockRequirements;
    } else if (location.isMiniGame) {
        rows = &location.miniGameLocation.unlockRequirements;
    }
    std::vector<UnlockLocationRequirement> out;
    if (rows != nullptr) {
        for (const auto& r : *rows) {
            if (!r.IsEmpty()) {
                out.push_back(r);
            }
        }
    }
    return out;
}

// On false, out keeps the caller's value, so callers set a default before the call. With several
// prestige rows the first non-empty one counts.
bool PlayerContent::PrestigeRequirement(const Location& location, int32_t& out) {
    for (const auto& r : UnlockRequirements(location)) {
        if (r.resource == Config::Resources::PRESTIGE) {
            out = r.value;
            return true;
        }
    }
    return false;
}

bool PlayerContent::IsPlayable(const Location& location) {
    return location.isHO || location.isCutscene || location.isMiniGame;
}

}  // namespace game
