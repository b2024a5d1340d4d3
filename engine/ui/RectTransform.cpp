/*
 * Turns anchors, pivot, anchored position and size delta into a local rectangle and a local
 * position. The setters store their fields and then call Apply, which reads the parent's
 * rectangle, writes the transform's position and, when the rectangle changed, carries the layout
 * down to child rectangles before telling listeners. Moves made directly on the transform come
 * back through OnTransformChanged and are turned into an anchored position.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    auto* rt = go->ReplaceTransform<RectTransform>();
    rt->SetAnchoredPosition({});
    return rt;
}

RectTransform* RectTransform::Ensure(GameObject* go) {
    if (auto* rt = RectTransform::Of(go->transform())) {
        return rt;
    }
    return go->ReplaceTransform<RectTransform>();
}

Rect RectTransform::ParentRect() const {
    if (auto* p = RectTransform::Of(parent())) {
        return p->rect_;
    }
    return {};
}

// The point the anchored position is measured from, in the parent's space. With parent x -100,
// width 200, anchors 0 to 1 and pivot 0.25 it is -100 + 200 * 0.25 = -50; when both anchors
// coincide the pivot drops out.
Vec2 RectTransform::AnchorReference(const Rect& pr) const {
    return {pr.x + pr.width * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x),
            pr.y + pr.height * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y)};
}

void RectTransform::Apply() {
    Rect pr = ParentRect();
    Vec2 size{pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x,
              pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y};
    Rect r{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    Vec2 pos = AnchorReference(pr) + anchoredPosition_;
    Vec3 lp = localPosition();
    if (lp.x != pos.x || lp.y != pos.y) {
        // SetLocalPosition calls back into OnTransformChanged; the flag keeps that from deriving
        // the offset again and re-entering Apply.
        applying_ = true;
        SetLocalPosition({pos.x, pos.y, lp.z});
        applying_ = false;
    }
    // Children are laid out against this local rectangle, so a pure move needs no work below and
    // fires no signal.
    if (r == rect_) {
        return;
    }
    rect_ = r;
    for (Transform* child : children()) {
        if (auto* rc = RectTransform::Of(child)) {
            rc->Apply();
        }
    }
    // Sent after the children are done, so a listener sees the subtree already laid out.
    dimensionsChanged.Dispatch();
}

void RectTransform::OnTransformChanged() {
    if (applying_) {
        return;
    }
    // Someone moved the transform directly (a tween, SetParent): follow it.
    anchoredPosition_ = localPosition().xy() - AnchorReference(ParentRect());
    Apply();
}

// The anchored position is kept and applied against the new parent's rectangle.
void RectTransform::OnTransformParentChanged() {
    Apply();
}

void RectTransform::SetAnchorMin(Vec2 v) {
    anchorMin_ = v;
    Apply();
}

void RectTransform::SetAnchorMax(Vec2 v) {
    anchorMax_ = v;
    Apply();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    anchorMin_ = min;
    anchorMax_ = max;
    Apply();
}

void RectTransform::SetPivot(Vec2 v) {
    pivot_ = v;
    Apply();
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    anchoredPosition_ = v;
    Apply();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    sizeDelta_ = v;
    Apply();
}

// Solves Apply's size formula for the size delta: in a parent 400 wide with anchors 0.25 to 0.75,
// a size of 150 gives 150 - 200 = -50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Rect pr = ParentRect();
    if (axis == Axis::Horizontal) {
        sizeDelta_.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
    } else {
        sizeDelta_.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
    }
    Apply();
}

void RectTransform::SetSize(Vec2 size) {
    Rect pr = ParentRect();
    sizeDelta_ = {size.x - pr.width * (anchorMax_.x - anchorMin_.x),
                  size.y - pr.height * (anchorMax_.y - anchorMin_.y)};
    Apply();
}

void RectTransform::StretchToParent() {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    anchoredPosition_ = {};
    sizeDelta_ = {};
    Apply();
}

// Equal anchors span nothing, so the size delta is the size itself. All fields are set before one
// Apply, so listeners don't see a half-changed state.
void RectTransform::Place(Vec2 anchorAndPivot, Vec2 position, Vec2 size) {
    anchorMin_ = anchorAndPivot;
    anchorMax_ = anchorAndPivot;
    pivot_ = anchorAndPivot;
    anchoredPosition_ = position;
    sizeDelta_ = size;
    Apply();
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
    Affine2 m = LocalToWorld();
    return {m.Apply({rect_.x, rect_.y}), m.Apply({rect_.x, rect_.yMax()}),
            m.Apply({rect_.xMax(), rect_.yMax()}), m.Apply({rect_.xMax(), rect_.y})};
}

Rect RectTransform::WorldRect() const {
    auto c = GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 RectTransform::WorldCenter() const {
    return LocalToWorld().Apply(rect_.center());
}

bool RectTransform::ContainsWorldPoint(Vec2 world) const {
    Affine2 m = LocalToWorld();
    // A scale of zero has no inverse, and such a rectangle contains nothing.
    if (m.Determinant() == 0.0f) {
        return false;
    }
    return rect_.Contains(m.Inverse().Apply(world));
}

}  // namespace engine
