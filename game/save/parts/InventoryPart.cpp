/*
 * Moves the inventory records between the save and the player's InventoryManager, either as one
 * list (Write) or straight into the writer (Encode).
 */
#include "game/hidden_object/InventoryManager.h"
#include "game/save/PlayerManager.h"
#include "game/save/parts/SaveParts.h"

namespace game::saveparts {

void InventoryPart::Read(PlayerManager& p, const SaveData& loaded) {
    p.Inventory().SetData(loaded.inventoryData);
}

PartValue<std::vector<InventoryData>> InventoryPart::Write(const PlayerManager& p,
                                                           const SaveData&) {
    return p.Inventory().ConvertToData();
}

// Write's list, streamed from where the records live.
void InventoryPart::Encode(const PlayerManager& p, SaveCbor::Writer& out) {
    const auto& inventories = p.Inventory().Records();
    // The records live in groups, but the save holds one flat list whose length BeginList needs
    // before the first item: groups of 3 and 2 records make a count of 5.
    size_t count = 0;
    for (const auto& entry : inventories) {
        count += entry.second.size();
    }
    SaveCbor::BeginList(out, count);
    for (const auto& entry : inventories) {
        for (const InventoryData& record : entry.second) {
            SaveCbor::Append(out, record);
        }
    }
}

// A new game has found nothing yet.
void InventoryPart::Default(PlayerManager&, SaveData&) {}

}  // namespace game::saveparts
