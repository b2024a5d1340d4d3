/*
 * Moves a content rectangle behind a view rectangle by dragging, inertia, springing back and
 * normalized positions. Measurements are made in the view's local space: ContentBounds gives the
 * content's box there, CalculateOffset says how far it must move to cover the view again, and
 * MoveContent applies a shift and reports the new position. The drag handlers place the content
 * while a finger holds it. LateUpdate measures the velocity during the drag and, after release,
 * uses it to coast or pulls the content back.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Returns a reference, so the per-axis loops can also write through it.
float& Axis(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) {
        return v;
    }
    return RectTransform::Of(transform());
}

Rect ScrollRect::ViewBounds() const {
    RectTransform* v = viewRect();
    return v ? v->rect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
    RectTransform* c = content.Get();
    RectTransform* v = viewRect();
    if (c == nullptr || v == nullptr) {
        return {};
    }
    Affine2 toView = v->WorldToLocal();
    auto corners = c->GetWorldCorners();
    Vec2 lo = toView.Apply(corners[0]), hi = lo;
    for (const Vec2& w : corners) {
        Vec2 p = toView.Apply(w);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Content smaller than the view is treated as view-sized around its pivot,
    // so it rests where its pivot puts it.
    Rect view = ViewBounds();
    Vec2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float size = Axis(hi, axis) - Axis(lo, axis);
        float viewSize = axis == 0 ? view.width : view.height;
        // For a view 400 high and content 100 high with pivot y 1, the missing 300 is all added
        // below, so content touching the top edge counts as in place.
        if (size < viewSize) {
            float excess = viewSize - size;
            Axis(lo, axis) -= excess * Axis(pivot, axis);
            Axis(hi, axis) += excess * (1.0f - Axis(pivot, axis));
        }
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// 0 when the lower or left edges meet, 1 when the upper or right ones do. With the view from 0 to
// 200 and content from -200 to 300, 300 are hidden and the result is 200 / 300 = 0.67.
float ScrollRect::GetNormalized(int axis) const {
    Rect cb = ContentBounds();
    Rect vb = ViewBounds();
    float cmin = axis == 0 ? cb.x : cb.y, vmin = axis == 0 ? vb.x : vb.y;
    float hidden = (axis == 0 ? cb.width - vb.width : cb.height - vb.height);
    // Nothing is hidden, so there is no range to divide by; the answer is just which side the
    // content lies on.
    if (hidden <= 0.0001f) {
        return vmin > cmin + 0.001f ? 1.0f : 0.0f;
    }
    return (vmin - cmin) / hidden;
}

void ScrollRect::MoveContent(Vec2 viewDelta) {
    RectTransform* c = content.Get();
    RectTransform* v = viewRect();
    if (c == nullptr || v == nullptr || (viewDelta.x == 0 && viewDelta.y == 0)) {
        return;
    }
    // The shift is given in view space but the anchored position lives in the space of the
    // content's parent, so it goes through world space as a vector.
    Vec2 world = v->LocalToWorld().ApplyVector(viewDelta);
    Vec2 parentDelta = world;
    if (Transform* p = c->parent()) {
        parentDelta = p->WorldToLocal().ApplyVector(world);
    }
    c->SetAnchoredPosition(c->anchoredPosition() + parentDelta);
    onValueChanged.Dispatch(normalizedPosition());
}

void ScrollRect::SetNormalized(float value, int axis) {
    Rect cb = ContentBounds();
    Rect vb = ViewBounds();
    float cmin = axis == 0 ? cb.x : cb.y, vmin = axis == 0 ? vb.x : vb.y;
    float hidden = std::max(0.0f, axis == 0 ? cb.width - vb.width : cb.height - vb.height);
    // GetNormalized solved for the content's edge: with the view starting at 0 and 300 hidden, a
    // value of 0.5 puts that edge at -150.
    float desiredMin = vmin - value * hidden;
    Vec2 delta{};
    Axis(delta, axis) = desiredMin - cmin;
    MoveContent(delta);
}

void ScrollRect::SetNormalizedPosition(Vec2 v) {
    SetNormalized(v.x, 0);
    // Measures the bounds afresh after the horizontal move, so listeners may be told twice.
    SetNormalized(v.y, 1);
}

Vec2 ScrollRect::NormalizedPositionToCenter(const RectTransform* target) const {
    Vec2 current = normalizedPosition();
    RectTransform* v = viewRect();
    if (target == nullptr || v == nullptr) {
        return current;
    }
    Rect cb = ContentBounds();
    Rect vb = ViewBounds();
    Vec2 targetCenter = v->WorldToLocal().Apply(target->WorldCenter());
    Vec2 viewCenter = vb.center();
    Vec2 result = current;
    bool axes[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axes[axis]) {
            continue;
        }
        float hidden = axis == 0 ? cb.width - vb.width : cb.height - vb.height;
        if (hidden <= 0.0001f) {
            continue;
        }
        // Shifting the content by d changes the normalized value by -d / hidden. With 300 hidden,
        // a current value of 0, the view centre at 100 and the target at 250, the result is 0 +
        // 150 / 300 = 0.5.
        Axis(result, axis) =
            Axis(current, axis) - (Axis(viewCenter, axis) - Axis(targetCenter, axis)) / hidden;
    }
    if (movementType != MovementType::Unrestricted) {
        result = {Clamp01(result.x), Clamp01(result.y)};
    }
    return result;
}

// The correction needed once the content has moved by delta; zero while it covers the view. For a
// view from 0 to 200 and content from -310 to 190 the result is 10. ContentBounds is at least as
// large as the view, so a gap can open at one end of an axis but not at both.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{};
    if (movementType == MovementType::Unrestricted) {
        return offset;
    }
    Rect cb = ContentBounds();
    Rect vb = ViewBounds();
    bool axes[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axes[axis]) {
            continue;
        }
        float cmin = (axis == 0 ? cb.x : cb.y) + Axis(delta, axis);
        float cmax = (axis == 0 ? cb.xMax() : cb.yMax()) + Axis(delta, axis);
        float vmin = axis == 0 ? vb.x : vb.y;
        float vmax = axis == 0 ? vb.xMax() : vb.yMax();
        float minOffset = vmin - cmin;
        float maxOffset = vmax - cmax;
        if (minOffset < -0.001f) {
            Axis(offset, axis) = minOffset;
        } else if (maxOffset > 0.001f) {
            Axis(offset, axis) = maxOffset;
        }
    }
    return offset;
}

// Returns false without touching local when there is no view, no parent canvas or no canvas point
// for the screen position.
bool ScrollRect::PointerInView(Vec2 screen, Vec2& local) const {
    RectTransform* v = viewRect();
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    if (v == nullptr || canvas == nullptr) {
        return false;
    }
    Vec2 p;
    if (!canvas->rootCanvas()->ScreenToCanvas(screen, p)) {
        return false;
    }
    local = v->WorldToLocal().Apply(p);
    return true;
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!isActiveAndEnabled() || !content) {
        return;
    }
    // From where the finger went down, so the content does not lag by the drag threshold.
    Vec2 local;
    if (!PointerInView(data.pressPosition, local)) {
        return;
    }
    // Finger and content positions are stored together; OnDrag works from this pair.
    Rect cb = ContentBounds();
    pointerStart_ = local;
    contentStart_ = {cb.x, cb.y};
    velocity_ = {};
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_ || !isActiveAndEnabled()) {
        return;
    }
    Vec2 local;
    if (!PointerInView(data.position, local)) {
        return;
    }
    Vec2 wanted = local - pointerStart_;
    Rect cb = ContentBounds();
    // The target is start plus total finger travel, and the delta is what is still missing from
    // it. Measuring from the start avoids drift from adding up small steps.
    Vec2 delta{horizontal ? contentStart_.x + wanted.x - cb.x : 0.0f,
               vertical ? contentStart_.y + wanted.y - cb.y : 0.0f};
    Vec2 offset = CalculateOffset(delta);
    if (movementType == MovementType::Clamped) {
        delta += offset;
    } else if (movementType == MovementType::Elastic) {
        // Past the end the content follows the finger less and less.
        Rect vb = ViewBounds();
        for (int axis = 0; axis < 2; ++axis) {
            float o = Axis(offset, axis);
            if (o != 0) {
                float viewSize = axis == 0 ? vb.width : vb.height;
                float over = -o;
                // Replaces the overshoot by a damped one that stays below the view size: 100 past
                // the end of a 400 view shows as (1 - 1 / 1.1375) * 400, about 48.
                float rubber = (1 - 1 / (std::fabs(over) * 0.55f / std::max(viewSize, 1.0f) + 1)) *
                               viewSize * (over < 0 ? -1.0f : 1.0f);
                // Adding o takes the whole overshoot away, then the damped part is put back.
                Axis(delta, axis) += o + rubber;
            }
        }
    }
    MoveContent(delta);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    // The velocity is kept, so LateUpdate lets the content coast on from here.
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
    // Keeps the first frame after enabling from measuring a velocity against an outdated position.
    hasPrev_ = false;
}

void ScrollRect::LateUpdate() {
    if (!content) {
        return;
    }
    float dt = static_cast<float>(Time::unscaledDeltaTime());
    Rect cb = ContentBounds();
    Vec2 contentMin{cb.x, cb.y};
    if (dragging_) {
        if (hasPrev_ && dt > 0 && inertia) {
            Vec2 v = (contentMin - prevContentMin_) / dt;
            // Blends towards the newest speed instead of taking it over, so one uneven frame
            // doesn't decide the throw. At dt 0.02 the new value weighs 0.2.
            velocity_ = Vec2::Lerp(velocity_, v, std::min(1.0f, dt * 10.0f));
        }
    } else if (dt > 0) {
        Vec2 offset = CalculateOffset({});
        Vec2 move{};
        for (int axis = 0; axis < 2; ++axis) {
            float o = Axis(offset, axis);
            float& vel = Axis(velocity_, axis);
            if (movementType == MovementType::Elastic && o != 0) {
                // Spring back over about `elasticity` seconds.
                float step = o * std::min(1.0f, dt / std::max(elasticity, 0.01f));
                // Closes a share of the remaining gap each frame, a fifth with elasticity 0.1 and
                // dt 0.02. Such steps would approach the edge without reaching it, so the last
                // half unit is taken at once.
                Axis(move, axis) = std::fabs(o) < 0.5f ? o : step;
                vel = 0;
            } else if (movementType == MovementType::Clamped && o != 0) {
                Axis(move, axis) = o;
                vel = 0;
            } else if (inertia && vel != 0) {
                // Raising the rate to dt makes the slowdown per second independent of the frame
                // rate; below 1 unit per second the content stops.
                vel *= std::pow(decelerationRate, dt);
                if (std::fabs(vel) < 1.0f) {
                    vel = 0;
                }
                Axis(move, axis) = vel * dt;
            } else {
                vel = 0;
            }
        }
        if (!horizontal) {
            move.x = 0;
        }
        if (!vertical) {
            move.y = 0;
        }
        if (movementType == MovementType::Clamped && (move.x != 0 || move.y != 0)) {
            // A coasting step can carry the content past its end within this frame, so the move is
            // cut back before it is applied.
            move += CalculateOffset(move);
        }
        MoveContent(move);
        // The move changed the bounds; the next frame's velocity has to be measured from where the
        // content ended up.
        cb = ContentBounds();
        contentMin = {cb.x, cb.y};
    }
    prevContentMin_ = contentMin;
    hasPrev_ = true;
}

}  // namespace engine
