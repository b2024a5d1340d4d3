#pragma once

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/ui/UiSelectable.h"

#include <string>

namespace engine {

class Text;

// A single-line text entry. Tapping it focuses it; typed text comes from
// Input::textInput(), Backspace deletes, Enter ends the edit, and tapping
// elsewhere ends it too.
class InputField : public UiSelectable, public IPointerClickHandler, public IDeselectHandler {
public:
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    // In characters; 0 means no limit.
    int characterLimit = 0;
    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onEndEdit;
    // The field took the focus (a tap or ActivateInputField).
    Signal<const std::string&> onSelect;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& data) override;
    void OnDeselect() override;

protected:
    void OnEnable() override { Show(); }
    void OnDisable() override;
    void Update() override;

private:
    void Show();

    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
