#pragma once

#include "engine/core/Object.h"
#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Spotlight;
class Transform;
}  // namespace engine

namespace game {

class TutorialPopup;

// Tutorial step "step10", placed inactive in the map scene and started at a
// map start after "step9": the port button flies the camera to the port, whose
// unlock tooltip then opens its unlock window.
class TutorialStep10Controller final : public TutorialStepController {
public:
    static constexpr engine::Vec2 Hole{0.01f, 0.01f};
    static constexpr engine::Vec2 SecondOverlayAt{-300.0f, -200.0f};
    static constexpr const char* SectorId = "sector_3";

    engine::Ref<TutorialPopup> popup;
    engine::Ref<engine::Spotlight> circleBlend;
    engine::Ref<engine::GameObject> arrow;
    engine::Ref<engine::Button> gotoPortButton;
    engine::Ref<engine::Spotlight> circleBlend2;
    engine::Ref<TutorialPopup> popup2;
    // The copy of the port's unlock tooltip, over the real one after the flight.
    engine::Ref<engine::Button> unlockTooltipButton;
    engine::Ref<engine::GameObject> realGoToPortButton;
    bool darkerBlend = false;
    bool darkerBlend2 = false;
    int currentStep = 0;

    std::string GetId() const override { return "step10"; }

    void StartStep() override;
    void SkipTutorial() override;
    void OnCircleBlendClicked();
    void OnGoToPortButtonClicked();
    void StartStep2();
    void OnUnlockTooltipClicked();

    static TutorialStep10Controller* BuildTemplate(engine::Transform* parent,
                                                   engine::GameObject* realGoToPort);

private:
    void FinishStep();
    void FinishStep2();
};

}  // namespace game
