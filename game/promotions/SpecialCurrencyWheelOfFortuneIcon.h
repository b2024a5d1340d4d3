#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"

#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The map's wheel-of-fortune shortcut: stands where the promotion icon stands
// while no promotion runs, and opens the shop's crystal tab.
class SpecialCurrencyWheelOfFortuneIcon final : public engine::Component {
public:
    // The button itself; the component stays on its always-active holder so
    // that it hears the timer's end while the button is hidden.
    engine::Ref<engine::GameObject> _button;

    // Shown exactly while no promotion is current; nothing outside the map.
    void Show();
    void OnClick();
    void OnTimeEnd(const std::string& id);

    // The shortcut, hidden, under the map overlay's panel.
    static SpecialCurrencyWheelOfFortuneIcon* Build(engine::Transform* panel);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Subscription end_;
};

}  // namespace game
