#pragma once

#include "engine/core/Component.h"
#include "game/core/Config.h"

namespace game {

// Marks a piece of a bundle card's art as belonging to one resource; the
// window shows only the marks of the card's resource.
class SpecialPromotionResource final : public engine::Component {
public:
    Config::Resources _resource = Config::Resources::NONE;

    Config::Resources Resource() const { return _resource; }
};

}  // namespace game
