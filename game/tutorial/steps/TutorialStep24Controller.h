#pragma once

#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace game {

// Tutorial step "step24", placed inactive in the reduced-energy window.
class TutorialStep24Controller final : public TutorialStepController {
public:
    std::string GetId() const override { return "step24"; }
};

}  // namespace game
