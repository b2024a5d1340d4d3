#pragma once

#include "game/ui/BaseWindow.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// Tells the player that no rewarded video is available right now.
class NoAdWindow final : public BaseWindow {
public:
    void Show() override;
    void Hide() override;
    void Close() override;

    static engine::GameObject* BuildTemplate(engine::Transform* parent);
};

}  // namespace game
