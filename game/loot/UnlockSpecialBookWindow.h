#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/ui/BaseWindow.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// The one-time news that special books can be had (window 17). It is marked
// seen when it hides, so an app ended while it shows brings it back.
class UnlockSpecialBookWindow final : public BaseWindow {
public:
    engine::Ref<engine::GameObject> subCanvasPanel;

    void Show() override;
    void Hide() override;
    void Close() override;
    // Its button: the window goes, the shop's books come.
    void ShowShopWithSpecialBooks();

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    engine::Routine ShowPanelNextFrame();
};

}  // namespace game
