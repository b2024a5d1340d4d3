#pragma once

#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace game {

// Tutorial step "step3", placed inactive in the special-item window.
class TutorialStep3Controller final : public TutorialStepController {
public:
    std::string GetId() const override { return "step3"; }
};

}  // namespace game
