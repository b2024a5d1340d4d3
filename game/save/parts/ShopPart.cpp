/*
 * Connects the shop record to ShopManager, with the kept record written in its place while the
 * slot is empty.
 */
#include "game/core/GameManager.h"
#include "game/save/parts/SaveParts.h"
#include "game/shop/ShopManager.h"

namespace game::saveparts {

void ShopPart::Read(PlayerManager&, const SaveData& loaded) {
    // A save without a shop record keeps the shop's start record.
    if (ShopManager* shop = GameManager::ShopManager.Get()) {
        if (loaded.shopData) {
            shop->SetSaveData(*loaded.shopData);
        }
    } else {
        GameManager::LogEmptySlot("ShopManager", "SaveData");
    }
}

PartValue<ShopData> ShopPart::Write(const PlayerManager&, const SaveData& kept) {
    if (const ShopManager* shop = GameManager::ShopManager.Get()) {
        // Lent from the manager, so it must be written before the shop changes.
        return PartValue<ShopData>::Lend(shop->SaveData());
    }
    return PartValue<ShopData>::Lend(kept.shopData);
}

void ShopPart::Default(PlayerManager&, SaveData& kept) {
    // This is what Write lends when no shop is live.
    kept.shopData = ShopData{};
}

}  // namespace game::saveparts
