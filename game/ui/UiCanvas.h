#pragma once

namespace engine {
class RectTransform;
}

namespace game {

// A screen canvas laid out at the reference 1920x1080 and scaled to the
// screen, so the same layout fits every size from 1280x720 to 2560x1440.
class UiCanvas {
public:
    static engine::RectTransform* Create(const char* name, int sortingOrder);
};

}  // namespace game
