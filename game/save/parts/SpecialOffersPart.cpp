/*
 * Moves the special-offers record between the save and the live manager. Reading needs both the
 * manager and the record to be present. Writing falls back to the kept record when no manager
 * exists, so the offers are not lost from the next save.
 */
#include "game/core/GameManager.h"
#include "game/offers/SpecialOffersManager.h"
#include "game/save/parts/SaveParts.h"

namespace game::saveparts {

void SpecialOffersPart::Read(PlayerManager&, const SaveData& loaded) {
    if (SpecialOffersManager* offers = GameManager::SpecialOffersManager.Get()) {
        // An absent record leaves the manager as it was.
        if (loaded.specialOffersData) {
            offers->LoadData(*loaded.specialOffersData);
        }
    } else {
        GameManager::LogEmptySlot("SpecialOffersManager", "specialOffersData");
    }
}

PartValue<SpecialOffersData> SpecialOffersPart::Write(const PlayerManager&, const SaveData& kept) {
    if (const SpecialOffersManager* offers = GameManager::SpecialOffersManager.Get()) {
        return offers->SaveData();
    }
    return PartValue<SpecialOffersData>::Lend(kept.specialOffersData);
}

void SpecialOffersPart::Default(PlayerManager&, SaveData& kept) {
    kept.specialOffersData = SpecialOffersData{};
}

}  // namespace game::saveparts
