#pragma once

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSelectable.h"

namespace engine {

// A value in [minValue, maxValue] set by pressing or dragging along the
// slider; fillRect and handleRect follow it.
class Slider : public UiSelectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Signal<float> onValueChanged;
    // When the finger leaves the slider (a settings slider saves then).
    Signal<> onPointerUp;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    bool wholeNumbers = false;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void SetRange(float min, float max);
    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float n) { SetValue(Lerp(min_, max_, Clamp01(n))); }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

protected:
    void OnEnable() override { UpdateVisuals(); }

private:
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(const PointerEventData& data);

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
};

}  // namespace engine
