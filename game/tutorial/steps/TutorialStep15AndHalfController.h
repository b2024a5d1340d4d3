#pragma once

#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace game {

// Tutorial step "step15AndHalf", placed inactive in the second part of the first story cutscene.
class TutorialStep15AndHalfController final : public TutorialStepController {
public:
    static std::string GetIdStatic() { return "step15AndHalf"; }
    std::string GetId() const override { return GetIdStatic(); }
};

}  // namespace game
