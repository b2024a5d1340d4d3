#include "game/core/GameManager.h"
#include "game/loot/LootBoxManager.h"
#include "game/save/parts/SaveParts.h"

namespace game::saveparts {

void LootBoxPart::Read(PlayerManager&, const SaveData& loaded) {
    if (LootBoxManager* books = GameManager::LootBoxManager.Get()) {
        // An old save without the part has no books yet.
        if (loaded.LootBoxElementData) {
            books->LoadData(*loaded.LootBoxElementData);
        }
    } else {
        GameManager::LogEmptySlot("LootBoxManager", "LoadData");
    }
}

// The books' part as the live manager holds it, with the unknown keys it was loaded with.
PartValue<LootBoxElementData> LootBoxPart::Write(const PlayerManager&, const SaveData& kept) {
    if (const LootBoxManager* books = GameManager::LootBoxManager.Get()) {
        LootBoxElementData part = books->SaveData();
        if (kept.LootBoxElementData) {
            part.extra = kept.LootBoxElementData->extra;
        }
        return part;
    }
    return PartValue<LootBoxElementData>::Lend(kept.LootBoxElementData);
}

void LootBoxPart::Default(PlayerManager&, SaveData& kept) {
    kept.LootBoxElementData = LootBoxElementData{};
}

}  // namespace game::saveparts
