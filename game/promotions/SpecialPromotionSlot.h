#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

struct SpecialPromotionItemData;

// One good of the fixed bundle in the promotion window: its picture, "x{n}",
// or for infinite energy its hours and the unlimited mark.
class SpecialPromotionSlot final : public engine::Component {
public:
    engine::Ref<engine::Image> _rewardImage;
    engine::Ref<engine::Text> _amountText;
    // Either may be absent from a slot.
    engine::Ref<engine::Text> _timeAmountText;
    engine::Ref<engine::Text> _unlimitedText;

    void Make(const SpecialPromotionItemData& item);
};

}  // namespace game
