#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

// The special objects of one location as an inventory view lists them.
struct InventoryItem {
    static constexpr int32_t MAX_INVENTORY_ITEMS = 10;

    std::string mapId;
    std::string sectorId;
    std::string locationId;
    std::vector<std::string> items = std::vector<std::string>(MAX_INVENTORY_ITEMS);
};

}  // namespace game
