#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/localization/SystemLanguage.h"

#include <cstdint>

namespace engine {
class Text;
class Toggle;
class ToggleGroup;
}  // namespace engine

namespace game {

// One row of the language window: a toggle labelled with the language's name,
// drawn larger and coloured while chosen.
class ChangeLanguageComponent final : public engine::Component {
public:
    engine::Ref<engine::Text> labelText;
    engine::Color defaultColor{0.25f, 0.16f, 0.10f, 1.0f};
    engine::Color selectedColor{0.30f, 0.62f, 0.25f, 1.0f};
    int32_t defaultSize = 40;
    int32_t selectedSize = 48;

    SystemLanguage MyLanguage() const { return myLanguage; }
    engine::Toggle* MyToggle() const { return myToggle.Get(); }

    void Create(bool isOn, SystemLanguage language, engine::ToggleGroup* toggleGroup);
    void OnValueChanged(bool value);

private:
    engine::Ref<engine::Toggle> myToggle;
    SystemLanguage myLanguage = SystemLanguage::English;
    engine::Subscription toggleChanged_;
};

}  // namespace game
