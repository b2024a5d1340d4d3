#pragma once

#include "engine/core/Component.h"

#include <string>

namespace game {

// Base of the step controllers that windows and scenes register with the
// tutorial manager.
class TutorialStepController : public engine::Component {
public:
    virtual std::string GetId() const = 0;
    // Steps that hold a scene's continuation run it here when the tutorial is
    // skipped, so the scene does not wait for a tap that never comes.
    virtual void FinishAfterSkip() {}
};

}  // namespace game
