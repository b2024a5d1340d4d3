#pragma once

#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace game {

// Tutorial step "step8", placed inactive in the new-location info window.
class TutorialStep8Controller final : public TutorialStepController {
public:
    static std::string GetIdStatic() { return "step8"; }
    std::string GetId() const override { return GetIdStatic(); }
};

}  // namespace game
