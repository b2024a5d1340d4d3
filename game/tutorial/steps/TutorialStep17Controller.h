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

// Tutorial step "step17", placed inactive in the map scene: its clear overlay
// takes the taps during step 16's flight, and once the camera is over the
// Fairground a drawn unlock tooltip opens its unlock window.
class TutorialStep17Controller final : public TutorialStepController {
public:
    static constexpr engine::Vec2 Hole{0.01f, 0.01f};
    static constexpr const char* SectorId = "sector_31";

    engine::Ref<TutorialPopup> popup;
    engine::Ref<engine::Spotlight> circleBlend;
    engine::Ref<engine::GameObject> arrow;
    engine::Ref<engine::GameObject> fakeUnlockTooltipObject;
    engine::Ref<engine::Button> unlockTooltipButton;
    bool darkerBlend = false;

    std::string GetId() const override { return "step17"; }

    // The overlay, clear, over the map before the flight.
    void ActivateEmptyBlend();
    void StartStep() override;
    void SkipTutorial() override;
    void OnCircleBlendClicked();
    void OpenSectorUnlockWindow();

    static TutorialStep17Controller* BuildTemplate(engine::Transform* parent);

private:
    void FinishStep();
};

}  // namespace game
