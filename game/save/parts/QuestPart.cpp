#include "game/core/GameManager.h"
#include "game/save/parts/SaveParts.h"

namespace game::saveparts {

// The old quest list, kept as loaded; QuestManager reads and writes both quest
// parts once it is built (LoadFromSaveData, ConvertToSaveData).
void QuestPart::Read(PlayerManager&, const SaveData&) {
    GameManager::LogEmptySlot("QuestManager", "LoadFromSaveData");
}

PartValue<QuestData> QuestPart::Write(const PlayerManager&, const SaveData& kept) {
    return PartValue<QuestData>::Lend(kept.questData);
}

void QuestPart::Default(PlayerManager&, SaveData&) {
    GameManager::LogEmptySlot("QuestManager", "LoadFromSaveData");
}

}  // namespace game::saveparts
