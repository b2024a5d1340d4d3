#pragma once

#include "game/shop/ShopItem.h"

#include <vector>

namespace game {

// The shop catalogue root.
struct Shop {
    std::vector<ShopItem> items;
};

}  // namespace game
