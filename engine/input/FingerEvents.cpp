/*
 * Subscribes to the Gestures signal chosen by kind and forwards its fingers through Raise, which
 * applies the filters. kind is read only on enabling, so a later change waits for the next
 * OnEnable.
 */
#include "engine/input/FingerEvents.h"

#include "engine/input/Gestures.h"

namespace engine {

void FingerEvents::OnEnable() {
    Gestures& g = Gestures::Get();
    auto relay = [this](const Finger& f) { Raise(f); };
    switch (kind) {
        case Kind::Down:
            sub_ = g.fingerDown.Subscribe(relay);
            break;
        case Kind::Update:
            sub_ = g.fingerUpdate.Subscribe(relay);
            break;
        case Kind::Up:
            sub_ = g.fingerUp.Subscribe(relay);
            break;
        case Kind::Tap:
            sub_ = g.fingerTap.Subscribe(relay);
            break;
    }
}

void FingerEvents::OnDisable() {
    sub_.Reset();
}

void FingerEvents::Raise(const Finger& finger) {
    if (!isActiveAndEnabled()) {
        return;
    }
    // requireStartedOverUi lets nothing through while ignoreStartedOverUi is also set, as it is by
    // default.
    if ((ignoreStartedOverUi && finger.startedOverUi) || (ignoreIsOverUi && finger.isOverUi) ||
        (requireStartedOverUi && !finger.startedOverUi)) {
        return;
    }
    onFinger.Dispatch(finger);
}

}  // namespace engine
