#pragma once

#include "engine/core/Object.h"
#include "game/tutorial/TutorialStepController.h"
#include "game/tutorial/steps/SectorTour.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Spotlight;
class Transform;
}  // namespace engine

namespace game {

class TutorialPopup;

// Tutorial step "step5", placed inactive in the map scene and started at a
// map start after "step4": a drawn upgrade-ready tooltip over the first
// sector opens its upgrade window.
class TutorialStep5Controller final : public TutorialStepController {
public:
    static constexpr engine::Vec2 Hole{0.01f, 0.01f};
    static constexpr float OverlayY = SectorTour::OverlayY;
    static constexpr const char* SectorId = "sector_46";

    engine::Ref<TutorialPopup> popup;
    engine::Ref<engine::Spotlight> circleBlend;
    engine::Ref<engine::GameObject> arrow;
    engine::Ref<engine::GameObject> fakeUpgradeReadyTooltipObject;
    engine::Ref<engine::Button> upgradeReadyTooltipButton;
    bool darkerBlend = false;

    std::string GetId() const override { return "step5"; }

    // The time the camera's flight from the town's start view would take:
    // |(810, 723)| / 2000 x 1.5 s.
    static double StartDelayTime();

    void StartStep() override;
    void SkipTutorial() override;
    void OnCircleBlendClicked();
    void OnUpgradeReadyTooltipClicked();

    static TutorialStep5Controller* BuildTemplate(engine::Transform* parent);

private:
    engine::Routine StartStepWithDelay();
    // The overlay's place, and the tooltip's with it.
    void PlaceAtTheSector();
};

}  // namespace game
