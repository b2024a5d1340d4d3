#pragma once

#include "game/hidden_object/InventoryItem.h"

#include <vector>

namespace game {

// The locations an inventory view can list.
struct Inventory {
    std::vector<InventoryItem> data;
};

}  // namespace game
