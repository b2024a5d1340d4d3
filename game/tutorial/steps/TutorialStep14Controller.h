#pragma once

#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace game {

// Tutorial step "step14", placed inactive in the building upgrade window.
class TutorialStep14Controller final : public TutorialStepController {
public:
    std::string GetId() const override { return "step14"; }
};

}  // namespace game
