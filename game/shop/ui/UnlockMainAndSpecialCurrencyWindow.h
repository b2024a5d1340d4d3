#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/ui/BaseWindow.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// Announces, once, the free coin and crystal packs paid by a video; however
// it is hidden, it is not offered again.
class UnlockMainAndSpecialCurrencyWindow final : public BaseWindow {
public:
    static constexpr const char* MAIN_SHOP_TUTORIAL_ID = "mainshoptrigger";

    engine::Ref<engine::GameObject> subCanvasPanel;

    void Show() override;
    void Hide() override;
    void Close() override;
    // Its button: the crystal tab once the main-shop tutorial is done, else the coin tab.
    void ShowShopWithMainAndSpecialCurrency();

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    engine::Routine ShowInnerPanel();

    engine::RoutineHandle inner_;
};

}  // namespace game
