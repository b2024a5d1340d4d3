/*
 * Turns finger events into one current selection: a down or tap goes through a hit test to a
 * Selectable, and Select moves the selection there. The link has two sides, current_ here and
 * selector_ and finger_ on the target, and both are kept in step. Signal handlers may reselect or
 * destroy objects, so Select checks its state again between dispatches.
 */
#include "engine/input/Selector.h"

#include "engine/core/GameObject.h"
#include "engine/input/Collider2D.h"
#include "engine/input/Gestures.h"
#include "engine/input/Selectable.h"
#include "engine/render/Camera.h"

namespace engine {

Camera* Selector::camera() const {
    if (Camera* c = camera_.Get()) {
        return c;
    }
    return Camera::main();
}

void Selector::OnEnable() {
    // Both down and tap are subscribed and OnFinger filters by `trigger`, so changing that field
    // takes effect without subscribing again.
    Gestures& g = Gestures::Get();
    downSub_ = g.fingerDown.Subscribe([this](const Finger& f) { OnFinger(f, Trigger::Down); });
    tapSub_ = g.fingerTap.Subscribe([this](const Finger& f) { OnFinger(f, Trigger::Tap); });
    upSub_ = g.fingerUp.Subscribe([this](const Finger& f) { OnFingerUp(f); });
}

void Selector::OnDisable() {
    downSub_.Reset();
    tapSub_.Reset();
    upSub_.Reset();
}

Selectable* Selector::Pick(Vec2 screenPoint) const {
    Camera* cam = camera();
    if (cam == nullptr) {
        return nullptr;
    }
    Collider2D* hit = Collider2D::OverlapPoint(*cam, screenPoint);
    if (hit == nullptr) {
        return nullptr;
    }
    auto* s = hit->gameObject()->GetComponentInParent<Selectable>();
    // A disabled Selectable counts as no hit, so with deselectOnEmpty a touch on it clears the
    // selection.
    return s != nullptr && s->isActiveAndEnabled() ? s : nullptr;
}

void Selector::OnFinger(const Finger& finger, Trigger when) {
    if (when != trigger || finger.startedOverUi || finger.isOverUi) {
        return;
    }
    if (Selectable* s = Pick(finger.screenPosition)) {
        Select(s, finger.index);
    } else if (deselectOnEmpty) {
        Deselect();
    }
}

void Selector::OnFingerUp(const Finger& finger) {
    Selectable* cur = current();
    if (deselectOnUp && cur != nullptr && cur->finger_ == finger.index) {
        Deselect();
    }
}

void Selector::Select(Selectable* target, int finger) {
    Selectable* previous = current();
    if (target == previous) {
        if (target != nullptr) {
            target->finger_ = finger;
            if (selectAgain) {
                Ref<Selectable> again = target;
                target->selected.Dispatch(target);
                // A handler of the target's own signal may have destroyed it or changed the
                // selection; the selector's signal is raised only if neither happened.
                if (again && current() == again.Get()) {
                    selected.Dispatch(again.Get());
                }
            }
        }
        return;
    }
    Ref<Selectable> next = target;
    current_ = next;
    if (previous != nullptr) {
        Ref<Selectable> prev = previous;
        previous->selector_.Reset();
        previous->finger_ = -1;
        previous->deselected.Dispatch(previous);
        if (prev) {
            deselected.Dispatch(prev.Get());
        }
    }
    // A deselect handler may have moved the selection on.
    Selectable* t = next.Get();
    if (t == nullptr || current() != t) {
        return;
    }
    // Taking a target from another selector raises no deselect signals. This has to come before
    // the two assignments below, because DeselectHard resets the same selector_ and finger_.
    if (Selector* other = t->selector(); other != nullptr && other != this) {
        other->DeselectHard();
    }
    t->selector_ = this;
    t->finger_ = finger;
    t->selected.Dispatch(t);
    if (next && current() == next.Get()) {
        selected.Dispatch(next.Get());
    }
}

void Selector::Deselect() {
    Select(nullptr);
}

void Selector::DeselectHard() {
    if (Selectable* cur = current()) {
        cur->selector_.Reset();
        cur->finger_ = -1;
    }
    current_.Reset();
}

}  // namespace engine
