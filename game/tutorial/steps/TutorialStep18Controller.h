#pragma once

#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace game {

// Tutorial step "step18", placed inactive in the sector unlock window.
class TutorialStep18Controller final : public TutorialStepController {
public:
    std::string GetId() const override { return "step18"; }
};

}  // namespace game
