#pragma once

#include "tools/contentgen/Painter.h"

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace contentgen {

// The river crossing: the bank with its stream, the dog, the planks and the
// bridge, and the far bank's garden list, hole, bed and plants.
class RiverArt {
public:
    // "river_bank", "river_dog" ("mood": "angry" or "eating"),
    // "river_bridge_broken", "river_bridge", "river_plank", "river_planks"
    // ("count"), "river_sausage", "river_list", "river_hole", "river_bed",
    // "river_plant" ("shape"), "river_plants" ("count", "shape").
    static bool IsKnownKind(std::string_view kind);
    static void Draw(Canvas& c, std::string_view kind, const Rgb& color,
                     const nlohmann::ordered_json& recipe);
};

}  // namespace contentgen
