#pragma once

#include "engine/core/Component.h"

namespace engine {

// Clips the children to this object's rectangle without needing a graphic.
class RectMask : public Component {};

}  // namespace engine
