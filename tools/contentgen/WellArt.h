#pragma once

#include "tools/contentgen/Painter.h"

#include <nlohmann/json_fwd.hpp>

#include <string_view>

namespace contentgen {

// The drawings of the old well story: the yard, the well, bucket and rock,
// the ring medallion's pieces, the lock's wheels, the item bar's slots, the
// hint button and the comet's spark.
class WellArt {
public:
    // "well_yard", "stone_well", "bucket", "rock", "crow", "ring_board",
    // "ring_piece", "lock_plate", "lock_symbol", "item_slot", "hint_button",
    // "hint_ring", "spark", "fade", "hint_arrow".
    static bool IsKnownKind(std::string_view kind);
    // `sprite` is the recipe row: "ring_piece" reads "ring" ("inner" or
    // "outer"), "index" and "count"; "lock_symbol" reads "symbol".
    static void Draw(Canvas& c, std::string_view kind, const Rgb& color,
                     const nlohmann::ordered_json& sprite);
};

}  // namespace contentgen
