#pragma once

#include "engine/core/Signal.h"
#include "engine/ui/UiSelectable.h"

#include <functional>

namespace engine {

// Raises onClick when pressed and released on it while interactable.
class Button : public UiSelectable, public IPointerClickHandler {
public:
    Signal<> onClick;

    // Drops every listener and adds this one (a recycled row rebinds its button).
    void SetListener(std::function<void()> fn);
    void RemoveAllListeners() { onClick.Clear(); }
    // What a click does, for code that presses the button itself.
    void Press();

    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine
