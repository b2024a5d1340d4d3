#pragma once

#include "engine/core/Object.h"
#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace engine {
class Button;
class Spotlight;
class Transform;
}  // namespace engine

namespace game {

class TutorialPopup;

// Tutorial step "step22", placed inactive in the new-location info window:
// the location the last upgrade opened, explored from a copy of the window's
// button, which opens the sector's location list.
class TutorialStep22Controller final : public TutorialStepController {
public:
    static constexpr engine::Vec2 Hole{0.06f, 0.05f};

    engine::Ref<TutorialPopup> popup;
    engine::Ref<engine::Spotlight> circleBlend;
    engine::Ref<engine::Button> gotoChangingWindowButton;
    bool darkerBlend = false;

    TutorialStep22Controller() { fitsParent = true; }

    std::string GetId() const override { return "step22"; }

    void StartStep() override;
    void SkipTutorial() override;
    void OnCircleBlendClicked();
    void GotoChangingWindow();

    static TutorialStep22Controller* BuildTemplate(engine::Transform* windowRoot);
};

}  // namespace game
