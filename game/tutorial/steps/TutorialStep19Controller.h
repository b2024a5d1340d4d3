#pragma once

#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace game {

// Tutorial step "step19", placed inactive in the map scene, after step 18's unlock.
class TutorialStep19Controller final : public TutorialStepController {
public:
    std::string GetId() const override { return "step19"; }
};

}  // namespace game
