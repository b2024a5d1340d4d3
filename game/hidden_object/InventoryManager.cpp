/*
 * Keeps found items as records of map, sector and location, grouped in a vector of map id and
 * record list pairs. SetData loads saved records and ConvertToData flattens them again; both leave
 * observers untold. AddToInventory tells the observers after a real change, while a repeated item
 * changes nothing and stays silent. Lookups go through FindMap, a linear search that keeps the
 * maps in the order they were first seen.
 */
#include "game/hidden_object/InventoryManager.h"

#include "game/core/Config.h"
#include "game/hidden_object/IObserver.h"

#include <algorithm>

namespace game {

InventoryManager::InventoryManager(IObserver* owner) {
    if (owner != nullptr) {
        AddObserver(owner);
    }
}

// The returned pointer points into inventories, so adding another map can invalidate it. Use it
// before the next emplace_back.
std::vector<InventoryData>* InventoryManager::FindMap(const std::string& mapId) {
    for (auto& [id, list] : inventories) {
        if (id == mapId) {
            return &list;
        }
    }
    return nullptr;
}

const std::vector<InventoryData>* InventoryManager::FindMap(const std::string& mapId) const {
    // The non-const overload only reads, so casting const away here lets both share one search
    // without changing anything.
    return const_cast<InventoryManager*>(this)->FindMap(mapId);
}

// Records are appended to what is already held, without clearing or merging, so loading the same
// list twice doubles it.
void InventoryManager::SetData(const std::vector<InventoryData>& inventoryData) {
    for (const InventoryData& record : inventoryData) {
        // The other edition's map id files under the live map; the record keeps
        // the id it was saved with.
        std::string mapId = record.mapId == Config::START_MAP_ID_QUENFOLD
                                ? std::string(Config::START_MAP_ID_ORVO)
                                : record.mapId;
        std::vector<InventoryData>* list = FindMap(mapId);
        if (list == nullptr) {
            inventories.emplace_back(mapId, std::vector<InventoryData>{});
            list = &inventories.back().second;
        }
        list->push_back(record);
    }
}

// The key of the group is dropped and each record goes out with its own mapId, so a record filed
// under another map's key is saved with the id it came with.
std::vector<InventoryData> InventoryManager::ConvertToData() const {
    std::vector<InventoryData> out;
    for (const auto& [id, list] : inventories) {
        out.insert(out.end(), list.begin(), list.end());
    }
    return out;
}

void InventoryManager::AddToInventory(const std::string& mapId, const std::string& sectorId,
                                      const std::string& locationId, const std::string& itemId) {
    // Three cases follow: a record for this place exists and gains the item, the map exists
    // without such a record, or the map is new. The last two share the code at the end that builds
    // a fresh record.
    std::vector<InventoryData>* list = FindMap(mapId);
    if (list != nullptr) {
        for (InventoryData& record : *list) {
            if (record.sectorId == sectorId && record.locationId == locationId) {
                if (std::find(record.items.begin(), record.items.end(), itemId) !=
                    record.items.end()) {
                    return;
                }
                record.items.push_back(itemId);
                NotifiObserver();
                return;
            }
        }
    } else {
        inventories.emplace_back(mapId, std::vector<InventoryData>{});
        // The pointer is taken after emplace_back, since the insertion may move the whole vector.
        list = &inventories.back().second;
    }
    InventoryData record;
    record.mapId = mapId;
    record.sectorId = sectorId;
    record.locationId = locationId;
    record.items.push_back(itemId);
    list->push_back(std::move(record));
    NotifiObserver();
}

void InventoryManager::RemoveFromInventory(const std::string& mapId, const std::string& sectorId,
                                           const std::string& locationId,
                                           const std::string& itemId) {
    std::vector<InventoryData>* list = FindMap(mapId);
    if (list == nullptr) {
        return;
    }
    for (InventoryData& record : *list) {
        if (record.sectorId == sectorId && record.locationId == locationId) {
            // Erases every copy of the item, and does nothing if it is absent. The record stays
            // even when its list becomes empty, so a later add for the same place reuses it.
            std::erase(record.items, itemId);
            return;
        }
    }
}

bool InventoryManager::IsItemInInventory(const std::string& mapId, const std::string& sectorId,
                                         const std::string& locationId, const std::string& itemId,
                                         bool searchEverything) const {
    const std::vector<InventoryData>* list = FindMap(mapId);
    if (list == nullptr) {
        return false;
    }
    for (const InventoryData& record : *list) {
        // searchEverything drops the sector and location test but not the map: an item found in
        // another sector of the same map counts, one from another map does not.
        if (!searchEverything && (record.sectorId != sectorId || record.locationId != locationId)) {
            continue;
        }
        if (std::find(record.items.begin(), record.items.end(), itemId) != record.items.end()) {
            return true;
        }
    }
    return false;
}

void InventoryManager::AddObserver(IObserver* observer) {
    // Null and duplicate observers are refused, so NotifiObserver can call without a check and
    // tells each observer once per change.
    if (observer != nullptr &&
        std::find(observers.begin(), observers.end(), observer) == observers.end()) {
        observers.push_back(observer);
    }
}

void InventoryManager::DeleteObserver(IObserver* observer) {
    std::erase(observers, observer);
}

void InventoryManager::NotifiObserver() {
    // Walks a copy of the list, so a RefreshData that adds or removes observers does not break the
    // loop. Such changes count from the next notification.
    for (IObserver* o : std::vector<IObserver*>(observers)) {
        o->RefreshData();
    }
}

}  // namespace game
