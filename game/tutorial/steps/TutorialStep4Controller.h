#pragma once

#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace game {

// Tutorial step "step4", placed inactive in the summary window.
class TutorialStep4Controller final : public TutorialStepController {
public:
    static std::string GetIdStatic() { return "step4"; }
    std::string GetId() const override { return GetIdStatic(); }
};

}  // namespace game
