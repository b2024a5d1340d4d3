#pragma once

#include "game/ui/settings/CreditsRecord.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Resources;
}

namespace game {

// The credits list, a built-in content asset.
class CreditsDatabase {
public:
    std::vector<CreditsRecord> Data;

    void Add(CreditsRecord record) { Data.push_back(std::move(record)); }
    void Remove(size_t index);
    const CreditsRecord& Get(size_t index) const { return Data.at(index); }
    size_t Count() const { return Data.size(); }
    bool Empty() const { return Data.empty(); }

    // {"sections":[{"title":..,"names":[..]}]}; rows without a title are
    // skipped, anything else unreadable gives an empty list and `error`.
    static CreditsDatabase Parse(std::string_view json, std::string* error = nullptr);
    // "<path>.json" from the built-in assets; empty when missing or unreadable.
    static CreditsDatabase Load(const engine::Resources& resources, std::string_view path);
};

}  // namespace game
