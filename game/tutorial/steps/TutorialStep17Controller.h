#pragma once

#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace game {

// Tutorial step "step17", placed inactive in the map scene, at the end of step 16's camera flight.
class TutorialStep17Controller final : public TutorialStepController {
public:
    std::string GetId() const override { return "step17"; }
};

}  // namespace game
