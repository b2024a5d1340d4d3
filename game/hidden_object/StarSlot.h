#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace game {

// One big star of the summary: its fill, the percentage on a plate below it,
// a glow behind it, and the outline that marks a star with a special object.
class StarSlot final : public engine::Component {
public:
    static constexpr const char* EMPTY_STAR = "big_star_empty";
    static constexpr const char* SPECIAL_OBJECT_STAR = "big_star_special_object";

    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::Text> percentFillText;
    engine::Ref<engine::GameObject> glowEffect;
    engine::Ref<engine::Image> emptyStarImage;
    engine::Ref<engine::Transform> underTextImage;
    engine::Ref<engine::CanvasGroup> myCanvasGroup;

    void Create(float fillAmount, bool showPercentFillText);
    void SetSpecialItem(bool showSpecialObject);
    bool ShowsSpecialObject() const { return special_; }
    void SetAllAlpha(float alpha);
    void AnimateFillAmount(float from, float to, float time);
    void SetFillAmount(float value);
    float FillAmount() const;
    void AnimateUnderPercentText(float value, float time);
    void AddGlowEffect();
    void RemoveGlowEffect();
    bool HasGlow() const;
    void ScaleGlow(float value);
    void AnimateGlow(float time, float scaleFrom, float scaleTo);
    void RemoveUnderPercentText();
    void AnimateRemoveUnderPercentText(float time);
    void ResetUnderText();
    void CancelTweens();
    // The percentage as shown, empty while hidden.
    std::string PercentText() const;

    static StarSlot* BuildTemplate(engine::Transform* parent, const char* name, float size);

protected:
    void Awake() override;

private:
    void SetPercent(float value);

    bool special_ = false;
};

}  // namespace game
