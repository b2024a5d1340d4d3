/*
 * Keeps the text and focus of an entry field. Each frame while focused, Update edits a copy of the
 * text and passes it to SetText, the single place that applies the limit, refreshes the display
 * and reports a change. Focus starts in ActivateInputField and ends in DeactivateInputField,
 * whichever event asks for it.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace engine {

void InputField::SetText(std::string text) {
    if (characterLimit > 0) {
        // The limit counts decoded characters, not bytes, so a two-byte letter counts once and is
        // never cut in half.
        std::u32string chars = Utf8::Decode(text);
        if (chars.size() > static_cast<size_t>(characterLimit)) {
            chars.resize(static_cast<size_t>(characterLimit));
        }
        text = Utf8::Encode(chars);
    }
    // Update calls this every focused frame; without this check listeners would be told of a
    // change each time.
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    Show();
    onValueChanged.Dispatch(text_);
}

void InputField::Show() {
    if (Text* t = textComponent.Get()) {
        t->SetRichText(false);
        t->SetText(text_);
    }
    if (Text* p = placeholder.Get()) {
        p->gameObject()->SetActive(text_.empty());
    }
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    const bool was = focused_;
    focused_ = true;
    if (EventSystem* es = EventSystem::current()) {
        es->SetSelectedGameObject(gameObject());
    }
    if (!was) {
        onSelect.Dispatch(text_);
    }
}

void InputField::DeactivateInputField() {
    if (!focused_) {
        return;
    }
    // Cleared before the dispatch, so a later deselect or disable cannot report the same edit
    // again.
    focused_ = false;
    onEndEdit.Dispatch(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::OnDisable() {
    UiSelectable::OnDisable();
    DeactivateInputField();
}

void InputField::Update() {
    if (!focused_) {
        return;
    }
    std::string next = text_;
    for (char32_t c : Input::textInput()) {
        if (c == U'\n' || c == U'\r') {
            continue;  // single line
        }
        if (c >= 0x20 && c != 0x7F) {
            Utf8::Append(next, c);
        }
    }
    if (Input::GetKeyDown(Key::Backspace) && !next.empty()) {
        Utf8::PopBack(next);
    }
    // Stored before Enter is checked, so onEndEdit carries characters typed in the same frame.
    SetText(std::move(next));
    if (Input::GetKeyDown(Key::Enter)) {
        DeactivateInputField();
    }
}

}  // namespace engine
