#pragma once

#include "engine/render/Sprite.h"
#include "game/core/Config.h"

#include <string>

namespace game {

// The sprites the map's shop rows show, looked up through the asset slot.
class ShopSprites {
public:
    // The resource's `image` from the resource list; none without content.
    static engine::SpritePtr ResourceIcon(Config::Resources resource);
    // A sprite of the resource list by name ("crystal").
    static engine::SpritePtr Resource(const std::string& name);
    static engine::SpritePtr Statue(const std::string& name);
};

}  // namespace game
