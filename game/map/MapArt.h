#pragma once

#include "engine/render/Sprite.h"

#include <memory>
#include <string_view>

namespace engine {
class SpriteAtlas;
}

namespace game {

// The map scene's own built-in art (sector highlights, night decorations, the
// HUD), read from the built-in sprite atlases once per run.
class MapArt {
public:
    static constexpr std::string_view SECTORS_ATLAS = "SECTORS";
    static constexpr std::string_view HUD_ATLAS = "MAP_HUD";

    // The atlas "Sprites/<name>.atlas.json" with its pages; null (logged) when
    // it is missing or damaged.
    static std::shared_ptr<engine::SpriteAtlas> Atlas(std::string_view name);
    static engine::SpritePtr Sprite(std::string_view atlas, std::string_view sprite);
};

}  // namespace game
