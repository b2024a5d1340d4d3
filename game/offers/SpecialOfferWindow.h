/*
 * Holds the pages, the index of the page in view and the width of one flip, which Show sets up
 * afresh and the arrow methods then work on. BuildTemplate creates the window and fills its public
 * references.
 */
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/ui/BaseWindow.h"

#include <vector>

namespace engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class ClaimRewardVideoBookPopup;
class SpecialOfferWindowContent;

// The paged window of the running offers, one page per offer, earliest end
// first, flipped sideways with the arrows.
class SpecialOfferWindow final : public BaseWindow {
public:
    static constexpr double SWITCH_SCREEN_ANIMATION_TIME = 0.25;
    // Builds one page in the strip.
    using PageTemplate = SpecialOfferWindowContent* (*)(engine::RectTransform* strip);

    // Show builds no pages while this is null; BuildTemplate sets it to BuildPage.
    PageTemplate pageTemplate = nullptr;
    engine::Ref<engine::RectTransform> _contentRectTransform;
    engine::Ref<engine::GameObject> _leftArrowButton;
    engine::Ref<engine::GameObject> _rightArrowButton;
    engine::Ref<engine::GameObject> _leftHitmaskArrowButton;
    engine::Ref<engine::GameObject> _rightHitmaskArrowButton;
    engine::Ref<ClaimRewardVideoBookPopup> _claimRewardVideoBookPopup;

    void Show() override;
    void Hide() override;
    void Close() override;
    void GoToLeft();
    void GoToRight();

    const std::vector<engine::Ref<SpecialOfferWindowContent>>& Contents() const {
        return _contents;
    }
    int OfferIndex() const { return _offerIndex; }

    static engine::GameObject* BuildTemplate(engine::Transform* parent);
    static SpecialOfferWindowContent* BuildPage(engine::RectTransform* strip);

private:
    void RefreshArrows();
    // A direction of 1 moves the strip right, bringing in the left page; -1 does the reverse.
    void Flip(float direction);
    void OnBookIsBought(bool normal, bool special);
    void DestroyPages();

    std::vector<engine::Ref<SpecialOfferWindowContent>> _contents;
    // Changes when a flip starts, before the strip has moved.
    int _offerIndex = 0;
    float _contentOffset = 0.0f;
    // Both subscriptions last from Show to Hide.
    engine::Subscription bookBought_;
    engine::Subscription bookPopupClosed_;
};

}  // namespace game
