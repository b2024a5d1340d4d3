#pragma once

#include "engine/core/Component.h"

namespace engine {

// Clips the children to this object's rectangle (drawing and pointer hits).
// Clipping is by the rectangle's screen bounds, so a rotated mask clips to
// its bounding box. The object's own graphic shows when showMaskGraphic is set.
class Mask : public Component {
public:
    bool showMaskGraphic = true;
};

}  // namespace engine
