#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class SpecialOffer;
class SpecialOfferRewardSlot;

// One page of the offer window: the character, the title, the rewards, the
// store price, the offer's own countdown and the buy button.
class SpecialOfferWindowContent final : public engine::Component {
public:
    static constexpr double REWARD_REVEAL_INTERVAL = 0.15;

    engine::Ref<engine::Text> _titleText;
    engine::Ref<engine::Text> _timeText;
    engine::Ref<engine::Text> _priceText;
    engine::Ref<engine::Button> _buyButton;
    engine::Ref<engine::GameObject> _buyInactiveImage;
    engine::Ref<engine::RectTransform> _rewardsContainers;
    std::vector<engine::Ref<SpecialOfferRewardSlot>> _rewardsSlots;
    // Each picture's object name is a character name.
    std::vector<engine::Ref<engine::GameObject>> _characters;

    void Create(std::shared_ptr<SpecialOffer> offer);
    void Buy();
    // Shows the rewards one by one.
    void Activate();

    const std::shared_ptr<SpecialOffer>& Offer() const { return _specialOffer; }
    // True once the offer ended while the page is open.
    bool IsDisabled() const { return disabled_; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine FreezeRewardRow();
    engine::Routine RevealRewards();
    void OnTimeTick(const std::string& id, int32_t seconds);
    void Disable();
    void StopListening();
    size_t RevealCount() const;

    std::shared_ptr<SpecialOffer> _specialOffer;
    engine::RoutineHandle reveal_;
    bool hasReveal_ = false;
    bool disabled_ = false;
    bool ownsTimer_ = false;
    engine::Subscription tick_;
    engine::Subscription end_;
    engine::Subscription offerEnd_;
};

}  // namespace game
