#pragma once

#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace game {

// Tutorial step "step5", placed inactive in the map scene, at its start.
class TutorialStep5Controller final : public TutorialStepController {
public:
    std::string GetId() const override { return "step5"; }
};

}  // namespace game
