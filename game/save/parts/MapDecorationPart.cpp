/*
 * Carries the map decorations between the save and MapDecorationManager, with the kept record used
 * while the manager's slot is empty.
 */
#include "game/core/GameManager.h"
#include "game/decoration/MapDecorationManager.h"
#include "game/save/parts/SaveParts.h"

namespace game::saveparts {

void MapDecorationPart::Read(PlayerManager&, const SaveData& loaded) {
    // A save without the record or its list keeps the empty list of a new game.
    if (MapDecorationManager* statues = GameManager::MapDecorationManager.Get()) {
        statues->LoadData(loaded.mapDecorationData.value_or(MapDecorationSaveData{}));
    } else {
        GameManager::LogEmptySlot("MapDecorationManager", "LoadData");
    }
}

PartValue<MapDecorationSaveData> MapDecorationPart::Write(const PlayerManager&,
                                                          const SaveData& kept) {
    if (const MapDecorationManager* statues = GameManager::MapDecorationManager.Get()) {
        // Returned as a value the PartValue holds itself, not lent, so later changes in the
        // manager do not reach it.
        return statues->SaveData();
    }
    return PartValue<MapDecorationSaveData>::Lend(kept.mapDecorationData);
}

void MapDecorationPart::Default(PlayerManager&, SaveData& kept) {
    // Without a manager this is the record Write lends, so the decorations of an earlier load do
    // not come back.
    kept.mapDecorationData = MapDecorationSaveData{};
    if (MapDecorationManager* statues = GameManager::MapDecorationManager.Get()) {
        statues->LoadData(MapDecorationSaveData{});
    }
}

}  // namespace game::saveparts
