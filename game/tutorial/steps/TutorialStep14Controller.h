#pragma once

#include "engine/core/Object.h"
#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Spotlight;
class Text;
class Transform;
}  // namespace engine

namespace game {

class BuildingUpgradeWindow;
class TutorialPopup;

// Tutorial step "step14", placed inactive in the building upgrade window and
// started once its renovate button shows after the building's dialog: the
// renovation, then its first step paid by an ad the tour grants without one.
class TutorialStep14Controller final : public TutorialStepController {
public:
    static constexpr engine::Vec2 Hole{0.01f, 0.01f};
    static constexpr const char* DefaultSectorId = "sector_3";

    engine::Ref<TutorialPopup> popup;
    engine::Ref<engine::Spotlight> circleBlend;
    engine::Ref<engine::Button> watchAdButton;
    engine::Ref<engine::Text> watchAdTitleText;
    engine::Ref<engine::Button> renovateButton;
    // Never shown: the tour's renovation is free.
    engine::Ref<engine::Button> renovateForPremiumButton;
    int currentStep = 0;
    bool darkerBlend = false;
    bool darkerBlend2 = false;

    TutorialStep14Controller() { fitsParent = true; }

    std::string GetId() const override { return "step14"; }

    void StartStep() override;
    void SkipTutorial() override;
    void SetWatchButtonVisibility(bool visible);
    void OnCircleBlendClicked();
    void OnRenovateButtonClicked();
    void StartStep2();
    void OnWatchAdButtonClicked();
    // Called by the window once the tour's ad reward is granted.
    void FinishStep2();

    static TutorialStep14Controller* BuildTemplate(engine::Transform* windowRoot,
                                                   engine::Vec2 buttonsAt);

private:
    BuildingUpgradeWindow* Window() const;
    void FinishStep();
};

}  // namespace game
