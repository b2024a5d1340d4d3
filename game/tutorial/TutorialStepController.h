#pragma once

#include "engine/core/Component.h"

#include <string>

namespace game {

// Base of the step controllers that windows and scenes carry, inactive, and
// register with the tutorial manager.
class TutorialStepController : public engine::Component {
public:
    virtual std::string GetId() const = 0;
    // Shows the step over its host; the host calls it once the step is due.
    // A step without its spotlight and popup yet shows nothing.
    virtual void StartStep() {}
    // The darkening overlay some hosting windows show before their step starts.
    virtual void StartPreStep() {}
    // Steps that hold a scene's continuation run it here when the tutorial is
    // skipped, so the scene does not wait for a tap that never comes.
    virtual void FinishAfterSkip() {}
};

}  // namespace game
