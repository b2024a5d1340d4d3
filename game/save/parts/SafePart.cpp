/*
 * Ties the safe record to the player's SafeController; Write falls back on the kept record while
 * there is no controller.
 */
#include "game/safe/SafeController.h"
#include "game/save/PlayerManager.h"
#include "game/save/parts/SaveParts.h"

namespace game::saveparts {

void SafePart::Read(PlayerManager& p, const SaveData& loaded) {
    // A save without the record starts the sequence at its first safe.
    p.SafeController()->LoadData(loaded.safeSaveData);
}

PartValue<SafeSaveData> SafePart::Write(const PlayerManager& p, const SaveData& kept) {
    if (const ::game::SafeController* safe = p.SafeController()) {
        return PartValue<SafeSaveData>::Lend(safe->safeSaveData());
    }
    return PartValue<SafeSaveData>::Lend(kept.safeSaveData);
}

void SafePart::Default(PlayerManager& p, SaveData& kept) {
    kept.safeSaveData = SafeSaveData{};
    // Starts the sequence at its first safe, the same way as a save without the record.
    p.SafeController()->LoadData(std::nullopt);
}

}  // namespace game::saveparts
