#pragma once

#include "game/content/records/MonetizationRecords.h"

#include <cstdint>
#include <optional>
#include <string>

namespace game {

// The list operations of a map's monetization entries, and the lookup the
// paying features use.
class MonetizationSettings {
public:
    static int32_t Count(const Monetization& list);
    // Null outside 0 <= index < Count.
    static const MonetizationParams* Get(const Monetization& list, int32_t index);
    // Appends an entry with the record's defaults.
    static MonetizationParams& Add(Monetization& list);
    static void RemoveLast(Monetization& list);

    // The map's entry of that feature for this platform; nothing (logged) when
    // the content has none, so a feature never charges an unset price.
    static std::optional<MonetizationParams> Find(const std::string& mapId,
                                                  MonetizationParams::Type type);
};

}  // namespace game
