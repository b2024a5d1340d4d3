#pragma once

#include "engine/core/Math.h"

#include <functional>

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace game {

// How a panel slot comes in: it fades in while rising back to the place the
// panel's layout gave it.
class HoSlotMotion {
public:
    static constexpr float FADE_TIME = 0.2f;
    static constexpr float RISE_TIME = 0.4f;

    // The slot's laid-out place becomes its rest place.
    void Capture(const engine::RectTransform* slot);
    // Any fade or rise is stopped and the slot put back at rest; then it comes
    // in from `drop` below. Without animation or a group `done` runs at once,
    // otherwise when the fade ends.
    void Appear(engine::CanvasGroup* group, engine::RectTransform* slot, float drop, bool animated,
                std::function<void()> done) const;

private:
    engine::Vec2 rest_{};
    bool known_ = false;
};

}  // namespace game
