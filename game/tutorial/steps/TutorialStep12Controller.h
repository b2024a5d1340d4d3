/*
 * Declares a step that has a pre-step as well as a main step, with the scene objects both phases
 * switch on and off. The references are filled by BuildTemplate, and the step's methods check them
 * for null before use.
 */
#pragma once

#include "engine/core/Object.h"
#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace engine {
class Button;
class Image;
class Spotlight;
class Transform;
}  // namespace engine

namespace game {

class TutorialPopup;
class UnlockBuildingUpgradeSectorWindow;

// Tutorial step "step12", placed inactive in the building-upgrade unlock
// window: the way into the port's building.
class TutorialStep12Controller final : public TutorialStepController {
public:
    static constexpr engine::Vec2 Hole{0.06f, 0.05f};

    engine::Ref<TutorialPopup> popup;
    engine::Ref<engine::Spotlight> circleBlend;
    engine::Ref<engine::Button> gotoPortWindowButton;
    // Shown only between StartPreStep and StartStep; the holed overlay takes over from it.
    engine::Ref<engine::Image> fakeBlend;
    bool darkerBlend = false;

    TutorialStep12Controller() { fitsParent = true; }

    std::string GetId() const override { return "step12"; }

    void StartPreStep() override;
    void StartStep() override;
    void SkipTutorial() override;
    void OnCircleBlendClicked();
    void OnGotoPortButtonClicked();

    static TutorialStep12Controller* BuildTemplate(engine::Transform* windowRoot,
                                                   engine::Vec2 exploreAt);

private:
    // Looked up through the parents on each call and not stored, so it gives null when the step
    // sits outside such a window.
    UnlockBuildingUpgradeSectorWindow* Window() const;
};

}  // namespace game
