#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/offers/SpecialOfferArgs.h"

#include <optional>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

// One reward of an offer page: its picture and its amount.
class SpecialOfferRewardSlot final : public engine::Component {
public:
    engine::Ref<engine::Text> _amountText;
    engine::Ref<engine::Image> _rewardImage;

    // Stores the row and fills the slot at once.
    void SetReward(const SpecialOfferArgs::Reward& reward);
    const std::optional<SpecialOfferArgs::Reward>& Reward() const { return reward_; }

private:
    std::optional<SpecialOfferArgs::Reward> reward_;
};

}  // namespace game
