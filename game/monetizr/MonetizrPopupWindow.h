#pragma once

#include "engine/core/Object.h"
#include "game/ui/BaseWindow.h"

#include <cstdint>

namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// Announces a branded item the player's stars have just reached; its button
// opens the branded-goods shop at that item.
class MonetizrPopupWindow final : public BaseWindow {
public:
    engine::Ref<engine::Text> itemTitle;
    engine::Ref<engine::Image> itemImage;

    void SetData(int32_t newSlotIndex) { slotIndex = newSlotIndex; }
    int32_t SlotIndex() const { return slotIndex; }

    void Show() override;
    void Hide() override;
    void Close() override;
    // The button: this window goes, the shop comes at the announced row.
    void OpenShop();

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

private:
    void FillItem();

    int32_t slotIndex = -1;
};

}  // namespace game
