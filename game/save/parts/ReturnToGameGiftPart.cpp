#include "game/core/GameManager.h"
#include "game/save/parts/SaveParts.h"

namespace game::saveparts {

// Kept as loaded until ReturnToGameGiftController is built (LoadData,
// returnToGameGiftSaveData).
void ReturnToGameGiftPart::Read(PlayerManager&, const SaveData&) {}

PartValue<ReturnToGameGiftSaveData> ReturnToGameGiftPart::Write(const PlayerManager&,
                                                                const SaveData& kept) {
    return PartValue<ReturnToGameGiftSaveData>::Lend(kept.returnToGameGiftSaveData);
}

void ReturnToGameGiftPart::Default(PlayerManager&, SaveData& kept) {
    kept.returnToGameGiftSaveData = ReturnToGameGiftSaveData{};
}

}  // namespace game::saveparts
