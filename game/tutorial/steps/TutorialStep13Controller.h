#pragma once

#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace game {

// Tutorial step "step13", placed inactive in the dialog window on the map.
class TutorialStep13Controller final : public TutorialStepController {
public:
    std::string GetId() const override { return "step13"; }
};

}  // namespace game
