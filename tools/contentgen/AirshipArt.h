#pragma once

#include "tools/contentgen/Painter.h"

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace contentgen {

// The airship field: a meadow under an open sky, and the airship's gondola,
// ropes and loose parts drawn by their "shape".
class AirshipArt {
public:
    // "airship_field", "airship_part" (its "shape": "gondola", "ropes", "side",
    // "nose", "porthole", "balloon", "propeller").
    static bool IsKnownKind(std::string_view kind);
    static void Draw(Canvas& c, std::string_view kind, const Rgb& color,
                     const nlohmann::ordered_json& recipe);
};

}  // namespace contentgen
