#pragma once

#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace game {

// Tutorial step "step7", placed inactive in the map scene, once the sector upgrade window has
// closed.
class TutorialStep7Controller final : public TutorialStepController {
public:
    std::string GetId() const override { return "step7"; }
};

}  // namespace game
