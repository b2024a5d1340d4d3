#pragma once

#include "engine/core/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game::Cutscene {

// One portrait slot of a dialog panel in a story template.
struct DialogCharacter {
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::Text> _name;
    // Behind the name; hidden with it.
    engine::Ref<engine::Image> _nameFrameImage;
};

}  // namespace game::Cutscene
