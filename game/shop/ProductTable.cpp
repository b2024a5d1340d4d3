/*
 * Searches its entries from the front, so a look-up takes time in proportion to the table's size.
 * Add relies on Find to refuse a taken id.
 */
#include "game/shop/ProductTable.h"

#include <algorithm>

namespace game {

bool ProductTable::Add(const std::string& productId, std::shared_ptr<const IStoreItem> item) {
    if (productId.empty() || Find(productId) != nullptr) {
        return false;
    }
    entries_.emplace_back(productId, std::move(item));
    return true;
}

const IStoreItem* ProductTable::Find(const std::string& productId) const {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.first == productId; });
    return it == entries_.end() ? nullptr : it->second.get();
}

}  // namespace game
