/*
 * Keeps a number inside a range and mirrors it onto two rectangles by moving their anchors. Every
 * change, whether from code, a press or a drag, ends in Set, which clamps, stores, updates the
 * visuals and then perhaps notifies. Pointer input goes through UpdateDrag, which turns a screen
 * position into a fraction of the track and hands it to SetNormalizedValue.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace engine {

void Slider::SetRange(float min, float max) {
    min_ = min;
    max_ = max;
    // Re-applies the old value against the new bounds, so listeners hear of it only if it had to
    // move: 8 in a range cut to 0..5 becomes 5.
    Set(value_, true);
}

float Slider::normalizedValue() const {
    if (Approximately(min_, max_)) {
        return 0.0f;
    }
    return InverseLerp(min_, max_, value_);
}

void Slider::Set(float v, bool notify) {
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = Clamp(v, lo, hi);
    if (wholeNumbers) {
        v = std::round(v);
    }
    bool changed = v != value_;
    value_ = v;
    // Runs even when the value is unchanged, because the range behind the fraction may have moved.
    UpdateVisuals();
    if (changed && notify) {
        onValueChanged.Dispatch(value_);
    }
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 amin{0, 0}, amax{1, 1};
        // Reversed directions grow the fill from the far end: with n = 0.25 it spans 0.75 to 1,
        // and the handle sits at 0.75.
        if (reversed) {
            (axis == 0 ? amin.x : amin.y) = 1.0f - n;
        } else {
            (axis == 0 ? amax.x : amax.y) = n;
        }
        fill->SetAnchors(amin, amax);
    }
    if (RectTransform* handle = handleRect.Get()) {
        float at = reversed ? 1.0f - n : n;
        Vec2 amin{0, 0}, amax{1, 1};
        (axis == 0 ? amin.x : amin.y) = at;
        (axis == 0 ? amax.x : amax.y) = at;
        handle->SetAnchors(amin, amax);
    }
}

void Slider::UpdateDrag(const PointerEventData& data) {
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.Get()) {
        // The handle's anchors are fractions of its parent, so the pointer is measured in that
        // same rectangle; the fill's parent and then the slider's own rectangle stand in for it.
        area = RectTransform::Of(h->parent());
    }
    if (area == nullptr) {
        if (RectTransform* f = fillRect.Get()) {
            area = RectTransform::Of(f->parent());
        }
    }
    if (area == nullptr) {
        area = RectTransform::Of(transform());
    }
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    if (area == nullptr || canvas == nullptr) {
        return;
    }
    Vec2 p;
    if (!canvas->rootCanvas()->ScreenToCanvas(data.position, p)) {
        return;
    }
    Vec2 local = area->WorldToLocal().Apply(p);
    Rect r = area->rect();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float n = vertical ? (r.height > 0 ? (local.y - r.y) / r.height : 0)
                       : (r.width > 0 ? (local.x - r.x) / r.width : 0);
    n = Clamp01(n);
    SetNormalizedValue(reversed ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& data) {
    UiSelectable::OnPointerDown(data);
    if (isActiveAndEnabled() && IsInteractable()) {
        UpdateDrag(data);
    }
}

void Slider::OnDrag(PointerEventData& data) {
    if (isActiveAndEnabled() && IsInteractable()) {
        UpdateDrag(data);
    }
}

void Slider::OnPointerUp(PointerEventData& data) {
    UiSelectable::OnPointerUp(data);
    onPointerUp.Dispatch();
}

}  // namespace engine
