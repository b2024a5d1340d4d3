#pragma once

#include "game/tutorial/steps/UnlockButtonStep.h"

#include <string>

namespace game {

// Tutorial step "step18", placed inactive in the sector unlock window: the
// Fairground's unlock, which starts step 19 on the map at once.
class TutorialStep18Controller final : public UnlockButtonStep {
public:
    std::string GetId() const override { return "step18"; }
    const char* PopupKey() const override { return "tutorial_step_17"; }

    static TutorialStep18Controller* BuildTemplate(engine::Transform* windowRoot,
                                                   engine::Vec2 unlockAt) {
        return Build<TutorialStep18Controller>(windowRoot, "TutorialStep18", unlockAt);
    }

protected:
    void AfterUnlock() override;
};

}  // namespace game
