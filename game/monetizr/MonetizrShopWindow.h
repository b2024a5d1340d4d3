#pragma once

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/ui/BaseWindow.h"

#include <cstdint>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class MonetizrShopScrollView;

// The branded-goods shop: one row per item, locked until the map's stars
// reach it. Opened at row 0, or scrolled to the row an announcement named.
class MonetizrShopWindow final : public BaseWindow {
public:
    engine::Ref<MonetizrShopScrollView> monetizrShopScrollView;

    void SetSlotIndexToScroll(int32_t newSlotIndex) { slotIndex = newSlotIndex; }
    int32_t SlotIndex() const { return slotIndex; }

    void Show() override;
    void Hide() override;
    void Close() override;

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    void OnItemsAdded();

    int32_t slotIndex = -1;
    engine::Subscription itemsAdded_;
};

}  // namespace game
