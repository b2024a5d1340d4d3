#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

namespace engine {
class Camera;
class Image;
}  // namespace engine

namespace game {

// Keeps a world tooltip below the top bar: a bubble that would reach under
// the bar is drawn lower by as much, so it stays seen and tappable. Where its
// owner (a tween, the sector, a flying object) puts it is kept, and the push
// goes as soon as the camera no longer needs it.
class TooltipBarClearance final : public engine::Component {
public:
    // The camera that draws the tooltip.
    engine::Ref<engine::Camera> camera;

    // World units the bubble is pushed down by (0 when clear of the bar).
    float push() const { return push_; }

protected:
    void LateUpdate() override;

private:
    engine::Vec3 wanted_{};   // where the owner put it
    engine::Vec3 applied_{};  // where the push put it
    float push_ = 0.0f;
    // The bubble's pictures, collected again only when something under it changes.
    std::vector<engine::Ref<engine::Image>> parts_;
    uint64_t partsRevision_ = UINT64_MAX;
};

}  // namespace game
