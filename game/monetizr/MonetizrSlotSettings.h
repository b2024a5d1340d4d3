#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/monetizr/MonetizrShopModel.h"

#include <cstdint>
#include <string>

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

// One row of the branded-goods list: the item locked behind its stars, with
// the stars gathered so far, or unlocked with a button to its product page.
class MonetizrSlotSettings final : public engine::Component {
public:
    static constexpr float RowWidth = 1400.0f;
    static constexpr float RowHeight = 230.0f;

    engine::Ref<engine::GameObject> lockedState;
    engine::Ref<engine::GameObject> unlockedState;
    engine::Ref<engine::Text> shopUnlockedSlotTitleTMP;
    engine::Ref<engine::Image> shopUnlockedSlotItemImage;
    engine::Ref<engine::Text> shopLockedSlotTitleTMP;
    engine::Ref<engine::Image> shopLockedSlotItemImage;
    engine::Ref<engine::Text> starsTMP;
    engine::Ref<engine::Image> starsFillImage;
    std::string slotId;

    void Create(const MonetizrShopModel& monetizrShopModel, int32_t playerAllStars);
    void SetSlotStates(int32_t stars, int32_t playerAllStars);
    bool GetLockedStateActiveInHierarchy() const;
    // The unlocked row's button: reports the click, then opens the product page.
    void GoToMonetizrShop();

    // A row view under the list's content.
    static engine::RectTransform* BuildTemplate(engine::RectTransform* content);
};

}  // namespace game
