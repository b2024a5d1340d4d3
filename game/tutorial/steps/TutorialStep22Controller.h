#pragma once

#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace game {

// Tutorial step "step22", placed inactive in the new-location info window.
class TutorialStep22Controller final : public TutorialStepController {
public:
    std::string GetId() const override { return "step22"; }
};

}  // namespace game
