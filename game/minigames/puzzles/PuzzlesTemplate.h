#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game::Orvo {

// One piece of a puzzle template.
struct Template {
    std::string Id;
    // Sprite names in the template's atlas; a name without a sprite means none.
    std::string MaskAsset;
    std::string OverlayAsset;
    // Where the piece belongs, and its pivot's offset from the picture's
    // centre in picture pixels.
    engine::Vec2 Position;
    std::vector<std::string> Adjacents;
    bool IsOnEdge = false;
};

// The authored pieces of one puzzle, read from JSON with the same field names.
struct PuzzlesTemplate {
    // Authoring only; the game does not read it.
    engine::Rect Rect;
    // The key of the template's atlas: a location's atlas, or a built-in one.
    std::string BundleName;
    std::vector<Template> Templates;

    // Null with a reason when the text is no template.
    static std::shared_ptr<const PuzzlesTemplate> Parse(std::string_view json,
                                                        std::string* error = nullptr);
};

}  // namespace game::Orvo
