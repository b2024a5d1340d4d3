#pragma once

#include "game/ui/BaseWindow.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The quit question the Back key shows when no window is open.
class ExitWindow final : public BaseWindow {
public:
    void Show() override;
    void Hide() override;
    void Close() override;
    // Ends the run at once, without saving.
    void OnExitClick();

    static engine::GameObject* BuildTemplate(engine::Transform* parent);
};

}  // namespace game
