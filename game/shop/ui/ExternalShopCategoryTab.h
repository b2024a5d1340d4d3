/*
 * Pairs one shop category with a signal that carries it, so a listener learns which tab was chosen
 * from the argument alone.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/shop/ShopItem.h"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace game {

// One tab button of the main shop: it grows and brightens when selected.
class ExternalShopCategoryTab final : public engine::Component {
public:
    ShopItem::Category _category = ShopItem::Category::NONE;
    float _startScale = 0.7f;
    // The end scale is about a seventh larger than the start scale (0.8 against 0.7).
    float _endScale = 0.8f;
    float _scaleAnimTime = 1.0f;
    float _inactiveAlpha = 0.5f;
    engine::Signal<ShopItem::Category> OnCategorySelected;

    ShopItem::Category Category() const { return _category; }
    // The tap handler.
    void SelectCategory();
    void StartSelectAnimation();
    void StartDeselectAnimation();
    void ChangeAlpha(float alpha);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Takes a start value for alpha but just a target for the scale.
    void Animate(float toScale, float fromAlpha, float toAlpha);

    engine::Ref<engine::RectTransform> _rt;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
};

}  // namespace game
