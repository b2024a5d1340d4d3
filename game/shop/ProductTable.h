#pragma once

#include "game/shop/IStoreItem.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game {

// Store product id -> sellable item, in the order the ids were entered; the
// item entered first keeps an id.
class ProductTable {
public:
    using Entry = std::pair<std::string, std::shared_ptr<const IStoreItem>>;

    // False, and nothing changes, for an empty id or one already in the table.
    bool Add(const std::string& productId, std::shared_ptr<const IStoreItem> item);
    const IStoreItem* Find(const std::string& productId) const;
    const std::vector<Entry>& entries() const { return entries_; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace game
