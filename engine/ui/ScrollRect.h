#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// A viewport over a larger content rectangle moved by dragging, with inertia
// after release. Positions are also set in normalized form: 0 is the left or
// bottom end, 1 the right or top end. Uses unscaled time, so it scrolls while
// the game is paused.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // this object's rectangle when empty
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Signal<Vec2> onValueChanged;

    Vec2 normalizedPosition() const {
        return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
    }
    void SetNormalizedPosition(Vec2 v);
    float horizontalNormalizedPosition() const { return GetNormalized(0); }
    float verticalNormalizedPosition() const { return GetNormalized(1); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }
    Vec2 velocity() const { return velocity_; }
    void SetVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    // The normalized position that brings the target's centre to the centre of
    // the view (clamped to 0..1 unless unrestricted); axes that do not scroll keep theirs.
    Vec2 NormalizedPositionToCenter(const RectTransform* target) const;
    void CenterOnItem(const RectTransform* target) {
        SetNormalizedPosition(NormalizedPositionToCenter(target));
    }

    // Content and view rectangles in the viewport's local space.
    Rect ContentBounds() const;
    Rect ViewBounds() const;
    RectTransform* viewRect() const;

    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    float GetNormalized(int axis) const;
    void SetNormalized(float value, int axis);
    bool PointerInView(Vec2 screen, Vec2& local) const;
    Vec2 CalculateOffset(Vec2 delta) const;
    void MoveContent(Vec2 viewDelta);

    bool dragging_ = false;
    Vec2 pointerStart_{};
    Vec2 contentStart_{};  // content bounds min in view space at drag start
    Vec2 velocity_{};
    Vec2 prevContentMin_{};
    bool hasPrev_ = false;
};

}  // namespace engine
