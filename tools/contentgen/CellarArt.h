#pragma once

#include "tools/contentgen/Painter.h"

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace contentgen {

// The herbalist's cellar: the vaulted room, its chest, cloth and matchbox,
// and the small things of the shelves drawn with the item shapes.
class CellarArt {
public:
    // "cellar_room", "cellar_item" (its "shape"), "cellar_box", "cellar_cloth",
    // "cellar_matches".
    static bool IsKnownKind(std::string_view kind);
    static void Draw(Canvas& c, std::string_view kind, const Rgb& color,
                     const nlohmann::ordered_json& recipe);
};

}  // namespace contentgen
