#pragma once

#include "engine/render/SpriteAtlas.h"

#include <memory>
#include <string>

namespace game::Orvo {

// Settings of the template authoring step; the game itself reads none of them.
struct TemplateCreatorSettings {
    std::string TemplateName;
    std::shared_ptr<engine::SpriteAtlas> TemplateAtlas;
    // Directions (degrees) in which neighbours are looked for, and the spread allowed.
    float AdjacentsDisplacementAngle = 90.0f;
    float AdjacentsAngleCutoff = 20.0f;
};

}  // namespace game::Orvo
