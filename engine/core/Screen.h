#pragma once

#include "engine/core/Signal.h"

namespace engine {

// Size of the game's screen in pixels. A setting (--size), changeable by tests,
// since the game sizes cameras and picks layouts from it.
class Screen {
public:
    static int width();
    static int height();
    static float aspect() { return height() > 0 ? static_cast<float>(width()) / height() : 1.0f; }
    static void SetSize(int width, int height);
    static Signal<int, int>& sizeChanged();
};

}  // namespace engine
