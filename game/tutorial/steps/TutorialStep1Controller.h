#pragma once

#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace game {

// Tutorial step "step1", placed inactive in the map scene; the skip window's "Yes" starts it.
class TutorialStep1Controller final : public TutorialStepController {
public:
    static std::string GetIdStatic() { return "step1"; }
    std::string GetId() const override { return GetIdStatic(); }
};

}  // namespace game
