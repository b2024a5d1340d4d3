/*
 * Hides, once at start, the clouds whose location already has a record in the player's data. It
 * does not run again, so a location unlocked later is not handled here.
 */
#include "game/map/clouds/CloudsUnlocker.h"

#include "engine/core/GameObject.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/save/PlayerManager.h"

namespace game {

void CloudsUnlocker::Start() {
    const PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        GameManager::LogEmptySlot("PlayerManager", "GetLocationData");
        return;
    }
    // Entries are looked up in the player's current map, but with the start sector's id in every
    // case.
    const std::string mapId = player->GetMapId();
    const std::string sectorId(Config::START_SECTOR_ID);
    for (const CloudUnlockData& entry : data) {
        // A location's record exists from the moment it is unlocked.
        if (player->GetLocationData(mapId, sectorId, entry.hoId) == nullptr) {
            continue;
        }
        if (engine::GameObject* cloud = entry.cloud.Get()) {
            cloud->SetActive(false);
        }
    }
}

}  // namespace game
