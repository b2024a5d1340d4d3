#pragma once

#include "game/ui/BaseWindow.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The map shops' information window over a darkened backdrop, without the top bar.
class ShopInfoWindow final : public BaseWindow {
public:
    void Show() override;
    void Hide() override;
    void Close() override;
    // Its button.
    void OnOK();

    static engine::GameObject* BuildTemplate(engine::Transform* parent);
};

}  // namespace game
