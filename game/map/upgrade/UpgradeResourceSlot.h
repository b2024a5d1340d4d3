#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/content/records/SectorRecords.h"

#include <cstdint>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

// One cost row of the upgrade window; while it is not covered its shop mark
// shows and a tap opens the main shop where that material is sold.
class UpgradeResourceSlot final : public engine::Component {
public:
    static constexpr const char* ProgressSlotImageName = "item_slot_1_progress";
    static constexpr const char* FullSlotImageName = "item_slot_1_full_green";

    // Set by the template.
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::Image> progressImage;
    engine::Color emptyColor{0.8f, 0.22f, 0.18f, 1.0f};
    engine::Color fullColor{0.2f, 0.55f, 0.16f, 1.0f};
    engine::Ref<engine::GameObject> goToShopImage;

    void Create(const SectorUpgradeResource& row);
    void UpdateSlot();
    bool IsFull() const;
    void GoToShop();
    const SectorUpgradeResource& Data() const { return data; }
    // min(have, need), never below nothing.
    int32_t CurrentCount() const { return currentCount; }
    engine::Button* MyButton() const { return myButton.Get(); }

private:
    SectorUpgradeResource data;
    int32_t currentCount = 0;
    engine::Ref<engine::Button> myButton;
};

}  // namespace game
