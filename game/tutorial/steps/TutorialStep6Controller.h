#pragma once

#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace game {

// Tutorial step "step6", placed inactive in the sector upgrade window.
class TutorialStep6Controller final : public TutorialStepController {
public:
    std::string GetId() const override { return "step6"; }
};

}  // namespace game
