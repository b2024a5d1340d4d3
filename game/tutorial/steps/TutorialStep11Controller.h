#pragma once

#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace game {

// Tutorial step "step11", placed inactive in the sector unlock window.
class TutorialStep11Controller final : public TutorialStepController {
public:
    std::string GetId() const override { return "step11"; }
};

}  // namespace game
