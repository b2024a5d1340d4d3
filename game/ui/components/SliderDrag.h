#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

#include <functional>

namespace game {

// Tells when the player lets go of a slider (a sound check after dragging).
class SliderDrag final : public engine::Component, public engine::IPointerUpHandler {
public:
    std::function<void()> OnSliderFinish;

    void OnPointerUp(engine::PointerEventData& data) override;
};

}  // namespace game
