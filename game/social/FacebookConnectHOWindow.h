#pragma once

#include "engine/core/Signal.h"
#include "game/social/FacebookConnectBase.h"

#include <array>

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

// The hidden-object scene's connect window: as on the map, but with its own
// currency bar, whose counters the claimed rewards fly to.
class FacebookConnectHOWindow final : public FacebookConnectBase {
public:
    static constexpr engine::Vec2 PANEL_SIZE{1440.0f, 760.0f};

    engine::Ref<engine::GameObject> topPanelObject;
    engine::Ref<engine::Transform> mainCurrencyPanelTransform;
    engine::Ref<engine::Transform> specialCurrencyPanelTransform;
    engine::Ref<engine::Transform> energyPanelTransform;

    // Where a reward's icons land: its counter in the bar, or off screen.
    engine::Vec3 TargetOf(Config::Resources resource) const;

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

protected:
    void ShowBackdrop() override;
    void HideBackdrop() override;
    void ShowFace(bool isLogged) override;
    bool FlyReward(const FacebookReward& reward, engine::Vec3 from, bool notify) override;
    void RemoveFromStack() override;

private:
    void RefreshCounters();

    // The amounts of coins, crystals and energy in the bar.
    std::array<engine::Ref<engine::Text>, 3> counterTexts_;
    engine::Subscription resourceListener_;
};

}  // namespace game
