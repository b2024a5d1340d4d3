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

// Tutorial step "step16", placed inactive in the location list that the
// railway tower's story returns to: its copy of the close button closes the
// list and flies the camera to the Fairground, where step 17 waits.
class TutorialStep16Controller final : public TutorialStepController {
public:
    static constexpr engine::Vec2 Hole{0.01f, 0.01f};
    static constexpr const char* NextSectorId = "sector_31";

    engine::Ref<TutorialPopup> popup;
    engine::Ref<engine::Spotlight> circleBlend;
    engine::Ref<engine::Button> closeChangingWindowButton;
    bool darkerBlend = false;

    TutorialStep16Controller() { fitsParent = true; }

    std::string GetId() const override { return "step16"; }

    void StartStep() override;
    void SkipTutorial() override;
    void FinishAfterSkip() override;
    void OnCircleBlendClicked();
    void CloseChangingWindow();
    // The end of the camera's flight: step 17 under its start rule.
    static void OnAnimationComplete();

    static TutorialStep16Controller* BuildTemplate(engine::Transform* windowRoot);

private:
    // The bar's own close button is hidden while the copy stands in for it,
    // so that the list cannot be closed past the step.
    void ShowRealCloseButton(bool shown);
    bool realCloseHidden_ = false;
};

}  // namespace game
