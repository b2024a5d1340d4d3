#pragma once

#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace game {

// Tutorial step "step9", placed inactive in the summary window.
class TutorialStep9Controller final : public TutorialStepController {
public:
    static std::string GetIdStatic() { return "step9"; }
    std::string GetId() const override { return GetIdStatic(); }
};

}  // namespace game
