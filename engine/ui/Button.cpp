/*
 * Turns pointer clicks and direct Press calls into onClick dispatches, only while active, enabled
 * and interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::SetListener(std::function<void()> fn) {
    onClick.Clear();
    if (fn) {
        onClick.Add(std::move(fn));
    }
}

void Button::Press() {
    if (isActiveAndEnabled() && IsInteractable()) {
        onClick.Dispatch();
    }
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

}  // namespace engine
