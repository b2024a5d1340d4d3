#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/core/Config.h"

#include <string>

namespace engine {
class Text;
}  // namespace engine

namespace game {

// A resource counter of the shop's tools tab and of the wheel of fortune; it
// counts up to the new amount a while after an animated change.
class ShopResourceSlot final : public engine::Component {
public:
    static constexpr float ANIMATION_TIME = 0.5f;
    static constexpr float DELAY = 1.5f;
    // The wheel's counters wait for its spin to end.
    static constexpr float WHEEL_DELAY = 7.75f;

    Config::Resources type = Config::Resources::NONE;
    engine::Ref<engine::Text> value;
    bool isOnWheelOfFortune = false;

    Config::Resources Type() const { return type; }
    void UpdateResourceValue();
    void UpdateResourceValue(float amount);
    void UpdateResourceValue(Config::Resources resource, const std::string& sectorId,
                             bool animateTopPanel);
    void UpdateResourceValueWithAnimation(float time, float delay);
    // Ends a running count at once, on the exact amount.
    void ForceValueChange();

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Subscription resourceChanged_;
};

}  // namespace game
