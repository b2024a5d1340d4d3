#pragma once

#include "tools/contentgen/Painter.h"

#include <string_view>

namespace contentgen {

// The railway tower: its yard at dusk, the chained door, the crowbar, the
// stack of sleepers with the rake behind it and the cobweb.
class RailwayArt {
public:
    // "tower_yard", "tower_door", "tower_door_open", "door_chain", "crowbar",
    // "rake", "wood_stack", "wood_moved", "cobweb".
    static bool IsKnownKind(std::string_view kind);
    static void Draw(Canvas& c, std::string_view kind, const Rgb& color);
};

}  // namespace contentgen
