/*
 * Sets up one language row and keeps its label's look in step with its toggle, through a
 * subscription and one direct call at setup.
 */
#include "game/localization/ChangeLanguageComponent.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/GameManager.h"
#include "game/localization/LanguageManager.h"

namespace game {

void ChangeLanguageComponent::Create(bool isOn, SystemLanguage language,
                                     engine::ToggleGroup* toggleGroup) {
    myLanguage = language;
    // The toggle is looked up and subscribed to once, so a repeated call updates the language,
    // group and state without adding a second handler.
    if (!myToggle) {
        myToggle =
            engine::Ref<engine::Toggle>(gameObject()->GetComponentInChildren<engine::Toggle>(true));
    }
    if (engine::Toggle* toggle = myToggle.Get()) {
        if (!toggleChanged_.Active()) {
            toggleChanged_ =
                toggle->onValueChanged.Subscribe([this](bool on) { OnValueChanged(on); });
        }
        toggle->SetGroup(toggleGroup);
        toggle->SetIsOn(isOn, false);
    }
    // The look is applied directly, so the label is right even without a toggle or when setting
    // its state raises no change.
    OnValueChanged(isOn);
    if (engine::Text* label = labelText.Get()) {
        const LanguageManager* languages = GameManager::LanguageManager.Get();
        // The language's name doubles as its text id.
        const std::string name(SystemLanguageName(language));
        label->SetText(languages != nullptr ? languages->GetLockit(name) : name);
    }
}

void ChangeLanguageComponent::OnValueChanged(bool value) {
    if (engine::Text* label = labelText.Get()) {
        label->SetColor(value ? selectedColor : defaultColor);
        label->SetFontSize(value ? selectedSize : defaultSize);
    }
}

}  // namespace game
