#pragma once

#include "game/social/FacebookConnectBase.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The map's connect window: log in, then claim the one-time rewards, which
// fly to the map's top bar.
class FacebookConnectWindow final : public FacebookConnectBase {
public:
    static constexpr engine::Vec2 PANEL_SIZE{1440.0f, 760.0f};

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

protected:
    void ShowBackdrop() override;
    void HideBackdrop() override;
    void ShowFace(bool isLogged) override;
    bool FlyReward(const FacebookReward& reward, engine::Vec3 from, bool notify) override;
    void RemoveFromStack() override;
};

}  // namespace game
