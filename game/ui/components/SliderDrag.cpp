/*
 * Forwards the pointer's release to a callback, if one is set.
 */
#include "game/ui/components/SliderDrag.h"

namespace game {

void SliderDrag::OnPointerUp(engine::PointerEventData& /*data*/) {
    if (OnSliderFinish) {
        OnSliderFinish();
    }
}

}  // namespace game
