#pragma once

#include "tools/contentgen/Painter.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace contentgen {

class AtlasBuilder;

// The drawings of the story cutscenes' scenery and figures.
class StoryArt {
public:
    // "night_street", "lamplighter", "lamp_post", "lamp_glow", "story_panel",
    // "name_plate", "confirm_button".
    static bool IsKnownKind(std::string_view kind);
    static void Draw(Canvas& c, std::string_view kind, const Rgb& color);

    // The recipe's "sprites": [{"name", "kind", "size": [w, h], "color",
    // "pivot": [x, y], "border": [l, b, r, t], "pixelsPerUnit"}] into the atlas.
    static void AddSprites(AtlasBuilder& atlas, const nlohmann::ordered_json& recipe,
                           std::vector<std::string>& problems);
};

}  // namespace contentgen
