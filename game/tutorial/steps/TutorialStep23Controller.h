#pragma once

#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace game {

// Tutorial step "step23", placed inactive in the location list.
class TutorialStep23Controller final : public TutorialStepController {
public:
    std::string GetId() const override { return "step23"; }
};

}  // namespace game
