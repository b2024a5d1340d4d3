#pragma once

#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"

#include <array>
#include <string>

namespace engine {

class GameObject;

// A UI rectangle laid out against its parent's rectangle: anchors (fractions
// of the parent), a pivot (fraction of its own size), the pivot's offset from
// the anchor point and the size beyond the anchors' span. The Transform's
// local position is kept in step, so rotation, scale (negative flips) and the
// object tree work as for any transform.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal, Vertical };

    RectTransform() { isRect_ = true; }
    // The transform as a RectTransform; null for a plain one.
    static RectTransform* Of(Transform* t) {
        return t != nullptr && t->isRect() ? static_cast<RectTransform*>(t) : nullptr;
    }
    static const RectTransform* Of(const Transform* t) {
        return t != nullptr && t->isRect() ? static_cast<const RectTransform*>(t) : nullptr;
    }

    // A new object with a RectTransform under parent.
    static RectTransform* Create(std::string name, Transform* parent = nullptr);
    // The RectTransform of an object, swapping its plain Transform if needed.
    static RectTransform* Ensure(GameObject* go);

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    // Sets the size along one axis whatever the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetSize(Vec2 size);
    // Anchors over the whole parent, no offsets.
    void StretchToParent();
    // Fixed size at an anchor point (anchor == pivot), offset from it.
    void Place(Vec2 anchorAndPivot, Vec2 position, Vec2 size);

    // Own rectangle in local space (the pivot at the origin).
    Rect rect() const { return rect_; }
    Vec2 size() const { return {rect_.width, rect_.height}; }
    // World corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec2, 4> GetWorldCorners() const;
    // Axis-aligned bounds of the world corners.
    Rect WorldRect() const;
    Vec2 WorldCenter() const;
    bool ContainsWorldPoint(Vec2 world) const;

    // Fires after the rectangle's size or origin changes (layout, lists).
    Signal<> dimensionsChanged;

protected:
    void OnTransformChanged() override;
    void OnTransformParentChanged() override;
    void OnChildrenChanged() override {}

private:
    Rect ParentRect() const;
    Vec2 AnchorReference(const Rect& parentRect) const;
    void Apply();

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100.0f, 100.0f};
    Rect rect_{-50.0f, -50.0f, 100.0f, 100.0f};
    bool applying_ = false;
};

}  // namespace engine
