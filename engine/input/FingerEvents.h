#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/input/Finger.h"

namespace engine {

// One kind of finger event of the touch service (Gestures) as a component a
// template places and a controller switches on and off: while it is active
// and enabled it passes its kind of event on, filtered by where the finger is.
class FingerEvents : public Component {
public:
    enum class Kind { Down, Update, Up, Tap };

    Kind kind = Kind::Down;
    // Skip fingers that went down over UI.
    bool ignoreStartedOverUi = true;
    // Skip fingers over UI now.
    bool ignoreIsOverUi = false;
    // Only fingers that went down over UI (a tray of UI items).
    bool requireStartedOverUi = false;

    Signal<const Finger&> onFinger;

    // Passes a finger on as if the touch service had raised it (filters and
    // the enabled switch apply), so a drag begun elsewhere can continue here.
    void Raise(const Finger& finger);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Subscription sub_;
};

}  // namespace engine
