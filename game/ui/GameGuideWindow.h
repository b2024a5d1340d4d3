#pragma once

#include "game/ui/BaseWindow.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// A static page explaining the game.
class GameGuideWindow final : public BaseWindow {
public:
    void Show() override;
    void Hide() override;
    void Close() override;

    static engine::GameObject* BuildTemplate(engine::Transform* parent);
};

}  // namespace game
