/*
 * Connects the library record to LibraryManager, which owns it while live; otherwise the kept copy
 * stands in for it.
 */
#include "game/core/GameManager.h"
#include "game/progression/library/LibraryManager.h"
#include "game/save/parts/SaveParts.h"

namespace game::saveparts {

void LibraryPart::Read(PlayerManager&, const SaveData& loaded) {
    if (LibraryManager* library = GameManager::LibraryManager.Get()) {
        library->LoadData(loaded.librarySaveData);
    } else {
        GameManager::LogEmptySlot("LibraryManager", "LoadData");
    }
}

PartValue<LibrarySaveData> LibraryPart::Write(const PlayerManager&, const SaveData& kept) {
    if (const LibraryManager* library = GameManager::LibraryManager.Get()) {
        // Lent from the manager's own record without a copy, so it must be written out before the
        // library changes.
        return PartValue<LibrarySaveData>::Lend(library->SaveData());
    }
    return PartValue<LibrarySaveData>::Lend(kept.librarySaveData);
}

void LibraryPart::Default(PlayerManager&, SaveData& kept) {
    // Reset before the slot is checked, so a save with no manager writes the fresh record as well.
    kept.librarySaveData = LibrarySaveData{};
    if (LibraryManager* library = GameManager::LibraryManager.Get()) {
        library->LoadData(std::nullopt);
    } else {
        GameManager::LogEmptySlot("LibraryManager", "LoadData");
    }
}

}  // namespace game::saveparts
