/*
 * Works out which normalized scroll position brings an item to the centre of the mask and tweens
 * the scroll view there. Awake collects the scroll view, its content and the mask, so it must run
 * before any centering call. The two public centering methods differ only in the axis they hand to
 * Center, 0 for horizontal and 1 for vertical. Center compares the item's and the mask's centres
 * in the scroll view's own space.
 */
#include "game/ui/components/ScrollRectEnsureVisible.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>

namespace game {
namespace {

engine::RectTransform* RectOf(engine::Component* c) {
    return c != nullptr ? dynamic_cast<engine::RectTransform*>(c->transform()) : nullptr;
}

float Axis(engine::Vec3 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

}  // namespace

void ScrollRectEnsureVisible::Awake() {
    auto* scroll = gameObject()->GetComponent<engine::ScrollRect>();
    mScrollRect = engine::Ref<engine::ScrollRect>(scroll);
    mScrollTransform = engine::Ref<engine::RectTransform>(RectOf(this));
    if (scroll != nullptr) {
        // Read once, so the scroll view needs its content assigned by now.
        mContent = scroll->content;
    }
    // A Mask found among the children wins over a RectMask, which is tried only when there is
    // none.
    if (!maskTransform) {
        engine::RectTransform* found = nullptr;
        if (auto* mask = gameObject()->GetComponentInChildren<engine::Mask>(true)) {
            found = RectOf(mask);
        } else if (auto* rectMask = gameObject()->GetComponentInChildren<engine::RectMask>(true)) {
            found = RectOf(rectMask);
        }
        maskTransform = engine::Ref<engine::RectTransform>(found);
    }
}

engine::Vec3 ScrollRectEnsureVisible::GetWidgetWorldPoint(engine::RectTransform* target) const {
    if (target == nullptr) {
        return {};
    }
    // Finds the rect's centre whatever the pivot. With a width of 200, a pivot of 0 shifts x by
    // +100, 0.5 by 0 and 1 by -100. The result is in the parent's space, hence the parent's
    // transform below.
    const engine::Vec2 pivot = target->pivot();
    const engine::Rect r = target->rect();
    const engine::Vec3 local = target->localPosition();
    const engine::Vec3 shifted{local.x + (0.5f - pivot.x) * r.width,
                               local.y + (0.5f - pivot.y) * r.height, local.z};
    engine::Transform* parent = target->parent();
    return parent != nullptr ? parent->TransformPoint(shifted) : shifted;
}

engine::Vec3 ScrollRectEnsureVisible::GetWorldPointInWidget(engine::RectTransform* target,
                                                            engine::Vec3 worldPoint) const {
    return target != nullptr ? target->InverseTransformPoint(worldPoint) : worldPoint;
}

void ScrollRectEnsureVisible::CenterOnItem(engine::RectTransform* target) {
    Center(target, 1);
}

void ScrollRectEnsureVisible::CenterOnItemHorizontal(engine::RectTransform* target) {
    Center(target, 0);
}

void ScrollRectEnsureVisible::Center(engine::RectTransform* target, int axis) {
    engine::ScrollRect* scroll = mScrollRect.Get();
    engine::RectTransform* view = mScrollTransform.Get();
    engine::RectTransform* content = mContent.Get();
    engine::RectTransform* mask = maskTransform.Get();
    if (scroll == nullptr || view == nullptr || content == nullptr || mask == nullptr ||
        target == nullptr) {
        engine::Log::Warn("ScrollRectEnsureVisible on {}: scroll view, mask or target missing",
                          gameObject()->name());
        return;
    }
    // Both centres are brought into the view's space so that they can be subtracted and set
    // against the rect sizes.
    const float itemCenter = Axis(GetWorldPointInWidget(view, GetWidgetWorldPoint(target)), axis);
    const float maskCenter = Axis(GetWorldPointInWidget(view, GetWidgetWorldPoint(mask)), axis);
    const float contentSize = axis == 0 ? content->rect().width : content->rect().height;
    const float viewSize = axis == 0 ? view->rect().width : view->rect().height;
    const bool scrolls = axis == 0 ? scroll->horizontal : scroll->vertical;

    engine::Vec2 normalized = scroll->normalizedPosition();
    const float current = axis == 0 ? normalized.x : normalized.y;
    // Remains the goal when the axis is locked or there is nothing to scroll; the tween is still
    // started, with its completion callback.
    float next = current;
    // Content no larger than the view has nowhere to scroll; avoids dividing by zero.
    if (scrolls && contentSize != viewSize) {
        // The divisor is the distance the content can travel. With content 1000, view 400, the
        // item at 150 and the mask at 0, the step is 150 / 600 = 0.25, so 0.5 becomes 0.75.
        next = current - (maskCenter - itemCenter) / (contentSize - viewSize);
    }
    // Items near an end cannot be fully centred: a goal of 1.15 becomes 1. Unrestricted views may
    // go past the ends.
    if (scroll->movementType != engine::ScrollRect::MovementType::Unrestricted) {
        next = std::clamp(next, 0.0f, 1.0f);
        normalized.x = std::clamp(normalized.x, 0.0f, 1.0f);
        normalized.y = std::clamp(normalized.y, 0.0f, 1.0f);
    }

    // Lets the tween's callback notice that the scroll view is gone.
    engine::Ref<engine::ScrollRect> scrollRef = mScrollRect;
    engine::Tweens::Value(this, current, next, SCROLL_TIME, [scrollRef, axis](float v) {
        if (engine::ScrollRect* s = scrollRef.Get()) {
            if (axis == 0) {
                s->SetHorizontalNormalizedPosition(v);
            } else {
                s->SetVerticalNormalizedPosition(v);
            }
        }
    }).OnComplete([this] {
        if (OnScrollCompleted) {
            OnScrollCompleted();
        }
    });
    if (axis == 0) {
        normalized.x = next;
    } else {
        normalized.y = next;
    }
    scroll->SetNormalizedPosition(normalized);
}

}  // namespace game
