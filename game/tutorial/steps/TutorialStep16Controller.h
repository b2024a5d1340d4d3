#pragma once

#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace game {

// Tutorial step "step16", placed inactive in the location list.
class TutorialStep16Controller final : public TutorialStepController {
public:
    std::string GetId() const override { return "step16"; }
};

}  // namespace game
