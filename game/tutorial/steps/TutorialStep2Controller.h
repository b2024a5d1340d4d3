#pragma once

#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace game {

// Tutorial step "step2", placed inactive in the hidden-object scene, once its start screen hides.
class TutorialStep2Controller final : public TutorialStepController {
public:
    std::string GetId() const override { return "step2"; }
};

}  // namespace game
