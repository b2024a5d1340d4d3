#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"

#include <functional>

namespace engine {
class Button;
}

namespace game {

// Acts on the press of its button rather than on the click.
class ButtonPress final : public engine::Component,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler {
public:
    std::function<void()> OnAction;
    engine::Ref<engine::Button> button;

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

protected:
    void Awake() override;
};

}  // namespace game
