#include "game/core/GameManager.h"
#include "game/save/parts/SaveParts.h"

namespace game::saveparts {

// Kept as loaded until CollectionManager is built: SetData(data, false) on a
// load, SetData(none, true) on a new game, ConvertCollectionToData on a save.
void CollectionPart::Read(PlayerManager&, const SaveData&) {
    GameManager::LogEmptySlot("CollectionManager", "SetData");
}

PartValue<CollectionData> CollectionPart::Write(const PlayerManager&, const SaveData& kept) {
    return PartValue<CollectionData>::Lend(kept.collectionData);
}

void CollectionPart::Default(PlayerManager&, SaveData& kept) {
    kept.collectionData = CollectionData{};
    kept.collectionData->promotion = PromotionForCollectionSaveData{};
    GameManager::LogEmptySlot("CollectionManager", "SetData");
}

}  // namespace game::saveparts
