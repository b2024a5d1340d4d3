#pragma once

#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace game {

// Tutorial step "step25", placed inactive in the location list.
class TutorialStep25Controller final : public TutorialStepController {
public:
    std::string GetId() const override { return "step25"; }
};

}  // namespace game
