#pragma once

#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace game {

// Tutorial step "step10", placed inactive in the map scene, at its start.
class TutorialStep10Controller final : public TutorialStepController {
public:
    std::string GetId() const override { return "step10"; }
};

}  // namespace game
