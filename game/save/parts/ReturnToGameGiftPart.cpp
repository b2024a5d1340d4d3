/*
 * Ties the return gift record to the player's ReturnToGameGiftController, which holds it while it
 * exists.
 */
#include "game/rewards/daily/ReturnToGameGiftController.h"
#include "game/save/PlayerManager.h"
#include "game/save/parts/SaveParts.h"

namespace game::saveparts {

void ReturnToGameGiftPart::Read(PlayerManager& p, const SaveData& loaded) {
    // An old save without the record starts with no gift in turn.
    p.ReturnToGameGiftController()->LoadData(loaded.returnToGameGiftSaveData);
}

PartValue<ReturnToGameGiftSaveData> ReturnToGameGiftPart::Write(const PlayerManager& p,
                                                                const SaveData& kept) {
    if (const ::game::ReturnToGameGiftController* gifts = p.ReturnToGameGiftController()) {
        // Lent, not copied: the value points at the controller's record and must be used before
        // that record changes.
        return PartValue<ReturnToGameGiftSaveData>::Lend(gifts->SaveData());
    }
    return PartValue<ReturnToGameGiftSaveData>::Lend(kept.returnToGameGiftSaveData);
}

void ReturnToGameGiftPart::Default(PlayerManager& p, SaveData& kept) {
    kept.returnToGameGiftSaveData = ReturnToGameGiftSaveData{};
    // A save without the record reaches the controller the same way through Read, so both start
    // alike.
    p.ReturnToGameGiftController()->LoadData(std::nullopt);
}

}  // namespace game::saveparts
