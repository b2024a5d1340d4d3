#pragma once

#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace game {

// Tutorial step "step21", placed inactive in the map scene, once the sector upgrade window has
// closed.
class TutorialStep21Controller final : public TutorialStepController {
public:
    std::string GetId() const override { return "step21"; }
};

}  // namespace game
