#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/content/records/SectorRecords.h"

#include <cstdint>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// One requirement row of the unlock window: the resource, how much of it the
// player has towards the need, and a bar that turns green once it is covered.
class UnlockResourceSlot final : public engine::Component {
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

    void Create(const UnlockSectorRequirement& row);
    void UpdateSlot();
    bool IsFull() const;
    const UnlockSectorRequirement& Data() const { return data; }
    // The part of the row the player can cover: min(have, need).
    int32_t CurrentCount() const { return currentCount; }

private:
    UnlockSectorRequirement data;
    int32_t currentCount = 0;
};

}  // namespace game
