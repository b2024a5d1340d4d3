/*
 * Checks the player's total score at one fixed location against the content's second star
 * threshold and adds an item to the inventory when it is passed.
 */
#include "game/save/Patch_0003.h"

#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/save/PlayerContent.h"
#include "game/save/PlayerManager.h"

#include <string>

namespace game {

void Patch_0003::Apply() {
    PlayerManager* player = GameManager::PlayerManager.Get();
    if (player == nullptr) {
        return;
    }
    const std::string map = player->LastSceneId();
    const std::string sectorId(SectorId);
    const std::string locationId(LocationId);
    const LocationData* record = player->GetLocationData(map, sectorId, locationId);
    const Location* location = PlayerContent::GetLocation(map, sectorId, locationId);
    if (record == nullptr || location == nullptr) {
        return;
    }
    const auto& stars = location->hoLocation.stars;
    if (stars.size() < 2) {
        engine::Log::Error("content error: {} has fewer than two star thresholds", locationId);
        return;
    }
    // Strictly greater, the same rule as PlayerManager::GetStars: with a second threshold of 200,
    // a total of 200 grants nothing and 201 grants the object.
    if (record->totalScore > stars[1]) {
        player->Inventory().AddToInventory(map, sectorId, locationId, std::string(SpecialObjectId));
    }
}

}  // namespace game
