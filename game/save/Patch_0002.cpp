/*
 * Erases the record of one fixed sector on the last scene's map and pays back the amount its
 * content row asks for.
 */
#include "game/save/Patch_0002.h"

#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/save/PlayerContent.h"
#include "game/save/PlayerManager.h"

#include <string>

namespace game {

void Patch_0002::Apply() {
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        return;
    }
    const std::string map = player->LastSceneId();
    const std::string sectorId(SectorIdToLock);
    // A sector without a record was not unlocked, so nothing is refunded; a second run after a
    // completed one stops here as well.
    if (!player->LockSector(map, sectorId)) {
        return;
    }
    const Sector* sector = PlayerContent::GetSector(map, sectorId);
    if (sector != nullptr) {
        for (const UnlockSectorRequirement& r : sector->requirements) {
            if (r.resource == Config::Resources::SECTOR_CURRENCY) {
                // Saves at once, so the lock and the refund reach the disk together.
                player->AddResource(Config::Resources::SECTOR_CURRENCY, r.value, std::string(),
                                    true, true, false);
                return;
            }
        }
    }
    engine::Log::Error("content error: {} has no SECTOR_CURRENCY requirement", sectorId);
}

}  // namespace game
