#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/ui/BaseWindow.h"

#include <string>

namespace engine {
class GameObject;
class InputField;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The promo code of a game-event screen: the player types it, and the exact
// code starts the screen's effect once. Nothing is sent anywhere.
class GameEventPromoCodeWindow final : public BaseWindow {
public:
    static constexpr engine::Color DEFAULT_COLOR{0.25f, 0.16f, 0.10f, 1.0f};
    static constexpr engine::Color ERROR_COLOR{0.80f, 0.16f, 0.12f, 1.0f};

    engine::Ref<engine::InputField> codeInputField;
    engine::Ref<engine::Text> codeText;
    engine::Color defaultColor = DEFAULT_COLOR;
    engine::Color errorColor = ERROR_COLOR;
    std::string myPromoCode;
    std::string myEffectId;

    // The code to match and the effect it starts; the field starts empty.
    void Create(const std::string& promoCode, const std::string& effectId);
    // The confirm button: the whole typed text, letter case included, against
    // the code; a match that can still start its effect starts it and closes.
    void UsePromoCode();
    // The end of typing colours the code by whether it matches.
    void OnEndEdit(const std::string& value);

    void Show() override;
    void Hide() override;
    void Close() override;

    static engine::GameObject* BuildTemplate(engine::Transform* parent);
};

}  // namespace game
