#include "game/core/GameManager.h"
#include "game/save/parts/SaveParts.h"

namespace game::saveparts {

// Kept as loaded until GameEventManager is built (LoadData, ConvertToSaveData).
void GameEventsPart::Read(PlayerManager&, const SaveData&) {
    GameManager::LogEmptySlot("GameEventManager", "LoadData");
}

PartValue<GameEventsData> GameEventsPart::Write(const PlayerManager&, const SaveData& kept) {
    return PartValue<GameEventsData>::Lend(kept.gameEventsData);
}

void GameEventsPart::Default(PlayerManager&, SaveData& kept) {
    kept.gameEventsData = GameEventsData{};
}

}  // namespace game::saveparts
