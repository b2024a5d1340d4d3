#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "game/shop/ui/InternalShopCategory.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

// One tab button of the internal shop: it grows and brightens when selected
// and carries a sparkle while its tab has something new.
class InternalShopCategoryTab final : public engine::Component {
public:
    InternalShopCategory _category = InternalShopCategory::NONE;
    float _startScale = 0.7f;
    float _endScale = 0.8f;
    float _scaleAnimTime = 1.0f;
    float _inactiveAlpha = 0.5f;
    engine::Ref<engine::GameObject> _circleParticle;
    engine::Signal<InternalShopCategory> OnCategorySelected;

    InternalShopCategory Category() const { return _category; }
    // The tap handler.
    void SelectCategory();
    void StartSelectAnimation();
    void StartDeselectAnimation();
    void ChangeAlpha(float alpha);
    void SetParticleVisibility(bool visible);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Animate(float toScale, float fromAlpha, float toAlpha);

    engine::Ref<engine::RectTransform> _rt;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
};

}  // namespace game
