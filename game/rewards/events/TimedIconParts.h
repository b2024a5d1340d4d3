#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The look of the map's timed icons in the second left column: a round
// picture with its countdown on a plate under it.
struct TimedIconParts {
    static constexpr float SIZE = 120.0f;

    engine::Image* image = nullptr;
    engine::Text* counter = nullptr;
    // Only for an icon that opens something.
    engine::Button* button = nullptr;

    // Hidden; `position` from the panel's centre, in reference pixels.
    static TimedIconParts Build(engine::Transform* panel, const std::string& name,
                                engine::Vec2 position, bool tappable);
};

}  // namespace game
