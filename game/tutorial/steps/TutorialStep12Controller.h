#pragma once

#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace game {

// Tutorial step "step12", placed inactive in the building-upgrade unlock window.
class TutorialStep12Controller final : public TutorialStepController {
public:
    std::string GetId() const override { return "step12"; }
};

}  // namespace game
