#pragma once

#include "engine/core/Object.h"
#include "game/shop/ui/MultiShopModel.h"
#include "game/ui/BaseWindow.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class MultiShopSlot;

// The energy shop: one row per catalogue item of the energy category, in
// order. The map shows the energy and currency counters in its top bar; a
// hidden-object scene shows the window's own bar instead.
class EnergyWindow final : public BaseWindow {
public:
    static constexpr int32_t SLOT_COUNT = 4;

    std::vector<engine::Ref<MultiShopSlot>> _slots;
    engine::Ref<engine::GameObject> _topPanel;
    std::shared_ptr<MultiShopModel::Events> _actions = std::make_shared<MultiShopModel::Events>();

    void Show() override;
    void Hide() override;
    void Close() override;
    void Fill();

    // The items the last fill listed.
    int32_t FilledCount() const { return filled_; }

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    void SetWindowsCanvasMatch(float match);

    int32_t filled_ = 0;
};

}  // namespace game
