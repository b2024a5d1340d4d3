#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace game::Cutscene {

// Releases whatever waits on it (a summary button, say).
class InvokableObject : public engine::Component {
public:
    engine::Signal<> InvokableAction;

    // Nothing happens when nobody waits.
    void Dispatch() { InvokableAction.Dispatch(); }
};

}  // namespace game::Cutscene
