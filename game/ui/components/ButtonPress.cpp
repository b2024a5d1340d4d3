/*
 * Runs a callback the moment the pointer goes down on an enabled button, without waiting for the
 * release.
 */
#include "game/ui/components/ButtonPress.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace game {

void ButtonPress::Awake() {
    // A button assigned beforehand is kept.
    if (!button) {
        button = engine::Ref<engine::Button>(gameObject()->GetComponent<engine::Button>());
    }
}

void ButtonPress::OnPointerDown(engine::PointerEventData& /*data*/) {
    engine::Button* b = button.Get();
    // A disabled button swallows the press.
    if (b != nullptr && b->enabled() && OnAction) {
        OnAction();
    }
}

void ButtonPress::OnPointerUp(engine::PointerEventData& /*data*/) {}

}  // namespace game
