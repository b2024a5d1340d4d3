#pragma once

#include "game/hidden_object/IObservable.h"
#include "game/save/records/MapRecords.h"

#include <string>
#include <utility>
#include <vector>

namespace game {

class IObserver;

// The special objects found, filed by map, sector and location. Owned by the
// player state; saved with it.
class InventoryManager final : public IObservable {
public:
    static constexpr const char* INVENTORY_STATE = "specialitem";

    // Observes with `owner` when given (the player state that owns it).
    explicit InventoryManager(IObserver* owner = nullptr);

    void SetData(const std::vector<InventoryData>& inventoryData);
    std::vector<InventoryData> ConvertToData() const;
    // The records ConvertToData lists, map by map, where they live (the save
    // writes them from here without a copy).
    const std::vector<std::pair<std::string, std::vector<InventoryData>>>& Records() const {
        return inventories;
    }

    void AddToInventory(const std::string& mapId, const std::string& sectorId,
                        const std::string& locationId, const std::string& itemId);
    void RemoveFromInventory(const std::string& mapId, const std::string& sectorId,
                             const std::string& locationId, const std::string& itemId);
    bool IsItemInInventory(const std::string& mapId, const std::string& sectorId,
                           const std::string& locationId, const std::string& itemId,
                           bool searchEverything) const;
    std::string GetInventoryState() const { return INVENTORY_STATE; }

    void AddObserver(IObserver* observer) override;
    void DeleteObserver(IObserver* observer) override;
    void NotifiObserver() override;

private:
    std::vector<InventoryData>* FindMap(const std::string& mapId);
    const std::vector<InventoryData>* FindMap(const std::string& mapId) const;

    // Map id -> that map's records, in the order maps were first seen.
    std::vector<std::pair<std::string, std::vector<InventoryData>>> inventories;
    std::vector<IObserver*> observers;
};

}  // namespace game
