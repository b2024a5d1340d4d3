#pragma once

#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace game {

// Tutorial step "step20", placed inactive in the sector upgrade window.
class TutorialStep20Controller final : public TutorialStepController {
public:
    std::string GetId() const override { return "step20"; }
};

}  // namespace game
