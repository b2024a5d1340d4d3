/*
 * Moves the collection record between the save and the live collection manager, which converts its
 * state to a record for each write.
 */
#include "game/core/GameManager.h"
#include "game/progression/collections/CollectionManager.h"
#include "game/save/parts/SaveParts.h"

namespace game::saveparts {

void CollectionPart::Read(PlayerManager&, const SaveData& loaded) {
    // An old save without the record starts with nothing collected.
    if (CollectionManager* collections = GameManager::CollectionManager.Get()) {
        collections->SetData(loaded.collectionData ? &*loaded.collectionData : nullptr, false);
    } else {
        GameManager::LogEmptySlot("CollectionManager", "SetData");
    }
}

PartValue<CollectionData> CollectionPart::Write(const PlayerManager&, const SaveData& kept) {
    if (const CollectionManager* collections = GameManager::CollectionManager.Get()) {
        return collections->ConvertCollectionToData();
    }
    // No manager, so the kept record is written back instead of an empty one.
    return PartValue<CollectionData>::Lend(kept.collectionData);
}

void CollectionPart::Default(PlayerManager&, SaveData& kept) {
    kept.collectionData = CollectionData{};
    kept.collectionData->promotion = PromotionForCollectionSaveData{};
    if (CollectionManager* collections = GameManager::CollectionManager.Get()) {
        // Read also passes null for a save without the record, but with false; the flag is what
        // tells a new game from such a save.
        collections->SetData(nullptr, true);
    } else {
        GameManager::LogEmptySlot("CollectionManager", "SetData");
    }
}

}  // namespace game::saveparts
