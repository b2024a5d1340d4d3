#pragma once

#include "game/monetizr/MonetizrItem.h"
#include "game/monetizr/MonetizrItemIds.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Resources;
}

namespace game {

// The branded-goods item list, a built-in asset ("Monetizr/Monetizr").
class MonetizrDatabase {
public:
    static constexpr std::string_view AssetPath = "Monetizr/Monetizr";
    // The map stores "<id>" and "<id>popup" as preference keys.
    static constexpr std::string_view PopupKeySuffix = MonetizrItemIds::PopupKeySuffix;

    std::vector<MonetizrItem> monetizrList;

    void Add(MonetizrItem item) { monetizrList.push_back(std::move(item)); }
    void Remove(size_t index);
    size_t Count() const { return monetizrList.size(); }
    const MonetizrItem& GetElementAt(size_t index) const { return monetizrList.at(index); }

    // {"monetizrList": [{"id": .., "stars": ..}]}. A row that is not an object
    // with a text id and a whole number of stars, or whose id breaks the id rule,
    // is left out with a line in `problems`; nothing when the text is no such
    // object at all.
    static std::optional<MonetizrDatabase> Parse(std::string_view json,
                                                 std::vector<std::string>* problems);
    // "<path>.json" of the built-in assets; nothing when missing or unreadable
    // (logged), rows left out are logged as content errors.
    static std::optional<MonetizrDatabase> Load(const engine::Resources& resources,
                                                std::string_view path = AssetPath);
};

}  // namespace game
