#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

namespace game {

// The remaining-item counter of the challenge modes.
class HoObjectCounter final : public engine::Component {
public:
    engine::Ref<engine::Text> counterText;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    int32_t counter = 0;

    void SetCounter(int32_t n) { counter = n; }
    void DecreaseCounter() { --counter; }
    void Show();
    void Hide();

protected:
    void Update() override;
};

}  // namespace game
