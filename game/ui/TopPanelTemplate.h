#pragma once

#include "engine/core/Math.h"
#include "game/core/Config.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class TopPanelController;

// The map's resource bar as laid out at the reference 1920x1080: one element
// per resource (icon, counter, shop button, fill bar), the settings button and
// the close button, all inside the screen's width with room between them.
class TopPanelTemplate {
public:
    static constexpr float BAR_HEIGHT = 130.0f;
    static constexpr float MARGIN = 20.0f;
    static constexpr float ELEMENT_WIDTH = 270.0f;
    static constexpr float ELEMENT_HEIGHT = 84.0f;
    static constexpr float ELEMENT_GAP = 14.0f;
    static constexpr float BUTTON_SIZE = 100.0f;

    // The bar under `topCanvas`, its counters attached and its buttons bound.
    static TopPanelController* Build(engine::Transform* topCanvas);

    // The elements in bar order, with the scene object names scripts tap.
    struct ElementDef {
        Config::Resources resource;
        const char* name;
        const char* iconName;
        bool shopButton;
    };
    static const ElementDef (&Elements())[6];
};

}  // namespace game
