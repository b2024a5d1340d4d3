#pragma once

#include "game/tutorial/steps/UnlockButtonStep.h"

#include <string>

namespace game {

// Tutorial step "step11", placed inactive in the sector unlock window: the
// port's unlock.
class TutorialStep11Controller final : public UnlockButtonStep {
public:
    std::string GetId() const override { return "step11"; }
    const char* PopupKey() const override { return "tutorial_step_11"; }

    static TutorialStep11Controller* BuildTemplate(engine::Transform* windowRoot,
                                                   engine::Vec2 unlockAt) {
        return Build<TutorialStep11Controller>(windowRoot, "TutorialStep11", unlockAt);
    }
};

}  // namespace game
