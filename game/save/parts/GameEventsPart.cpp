/*
 * Passes the saved game events between the save record and the live GameEventManager, falling back
 * on the kept record while that manager's slot is empty.
 */
#include "game/core/GameManager.h"
#include "game/rewards/events/GameEventManager.h"
#include "game/save/parts/SaveParts.h"

namespace game::saveparts {

void GameEventsPart::Read(PlayerManager&, const SaveData& loaded) {
    if (GameEventManager* events = GameManager::GameEventManager.Get()) {
        events->LoadData(loaded.gameEventsData);
    } else {
        GameManager::LogEmptySlot("GameEventManager", "LoadData");
    }
}

PartValue<GameEventsData> GameEventsPart::Write(const PlayerManager&, const SaveData& kept) {
    if (const GameEventManager* events = GameManager::GameEventManager.Get()) {
        return PartValue<GameEventsData>(events->ConvertToSaveData());
    }
    return PartValue<GameEventsData>::Lend(kept.gameEventsData);
}

// Write lends this fresh record when no manager is live, so a save made then holds nothing from an
// earlier load.
void GameEventsPart::Default(PlayerManager&, SaveData& kept) {
    kept.gameEventsData = GameEventsData{};
}

}  // namespace game::saveparts
