/*
 * Declares the step that runs in two parts, a dimmed introduction and then a highlighted copy of
 * the explore button. The public refs are filled by BuildTemplate, and the cpp tests them before
 * use.
 */
#pragma once

#include "engine/core/Object.h"
#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Spotlight;
class Transform;
}  // namespace engine

namespace game {

class TutorialPopup;

// Tutorial step "step8", placed inactive in the new-location window: the
// location the upgrade opened, and the way into it.
class TutorialStep8Controller final : public TutorialStepController {
public:
    static constexpr const char* LocationId = "greenhouse";
    static constexpr engine::Vec2 Hole{0.06f, 0.05f};

    engine::Ref<TutorialPopup> popup;
    engine::Ref<TutorialPopup> popup2;
    engine::Ref<engine::Spotlight> circleBlend;
    engine::Ref<engine::Button> gotoGreenhouseButtonObject;
    engine::Ref<engine::Image> fakeBlendImage;
    // 0 before the step starts, 1 while the first popup is up, 2 once the button copy is shown.
    // OnCircleBlendClicked chooses by it.
    int currentStep = 0;
    bool darkerBlend = false;

    TutorialStep8Controller() { fitsParent = true; }

    // Gives the id without an instance; GetId returns the same string, so the two can't drift
    // apart.
    static std::string GetIdStatic() { return "step8"; }
    std::string GetId() const override { return GetIdStatic(); }

    void StartStep() override;
    void SkipTutorial() override;
    void OnCircleBlendClicked();
    void GotoGreenhouse();

    static TutorialStep8Controller* BuildTemplate(engine::Transform* windowRoot);

private:
    void StartStep2();
};

}  // namespace game
