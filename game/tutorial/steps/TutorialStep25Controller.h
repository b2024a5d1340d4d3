#pragma once

#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace game {

// Tutorial step "step25", placed inactive in the location list: never seen,
// it opens what the tutorial held back and completes the tutorial, all in
// the list's show.
class TutorialStep25Controller final : public TutorialStepController {
public:
    std::string GetId() const override { return "step25"; }

    void StartStep() override;
    void SkipTutorial() override;

private:
    void FinishStep();
};

}  // namespace game
