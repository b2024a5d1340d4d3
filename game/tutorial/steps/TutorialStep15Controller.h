#pragma once

#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace game {

// Tutorial step "step15", placed inactive in the new-location info window.
class TutorialStep15Controller final : public TutorialStepController {
public:
    static std::string GetIdStatic() { return "step15"; }
    std::string GetId() const override { return GetIdStatic(); }
};

}  // namespace game
