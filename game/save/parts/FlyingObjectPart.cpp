#include "game/core/GameManager.h"
#include "game/flying/FlyingObjectManager.h"
#include "game/save/parts/SaveParts.h"

namespace game::saveparts {

// Read last of all: a build that ended while the game was closed saves from
// here, and a save in the middle of the load would write the parts not loaded
// yet as empty.
void FlyingObjectPart::Read(PlayerManager&, const SaveData& loaded) {
    if (FlyingObjectManager* flying = GameManager::FlyingObjectManager.Get()) {
        flying->LoadData(loaded.flyingObjectData);
        flying->LoadNotifications();
    } else {
        GameManager::LogEmptySlot("FlyingObjectManager", "LoadData");
    }
}

PartValue<FlyingObjectContainerData> FlyingObjectPart::Write(const PlayerManager&,
                                                             const SaveData& kept) {
    if (const FlyingObjectManager* flying = GameManager::FlyingObjectManager.Get()) {
        return flying->ConvertToSaveData();
    }
    return PartValue<FlyingObjectContainerData>::Lend(kept.flyingObjectData);
}

void FlyingObjectPart::Default(PlayerManager&, SaveData& kept) {
    kept.flyingObjectData = FlyingObjectContainerData{};
    if (FlyingObjectManager* flying = GameManager::FlyingObjectManager.Get()) {
        // A new game owns no flying objects, whatever an earlier load left.
        flying->LoadData(FlyingObjectContainerData{});
        flying->LoadNotifications();
    } else {
        GameManager::LogEmptySlot("FlyingObjectManager", "LoadNotifications");
    }
}

}  // namespace game::saveparts
