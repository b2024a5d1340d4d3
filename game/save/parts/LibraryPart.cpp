#include "game/core/GameManager.h"
#include "game/save/parts/SaveParts.h"

namespace game::saveparts {

// Kept as loaded until LibraryManager is built (LoadData, saveData).
void LibraryPart::Read(PlayerManager&, const SaveData&) {
    GameManager::LogEmptySlot("LibraryManager", "LoadData");
}

PartValue<LibrarySaveData> LibraryPart::Write(const PlayerManager&, const SaveData& kept) {
    return PartValue<LibrarySaveData>::Lend(kept.librarySaveData);
}

void LibraryPart::Default(PlayerManager&, SaveData& kept) {
    kept.librarySaveData = LibrarySaveData{};
    GameManager::LogEmptySlot("LibraryManager", "LoadData");
}

}  // namespace game::saveparts
