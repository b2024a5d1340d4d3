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

// Tutorial step "step19", placed inactive in the map scene and started by
// the Fairground's unlock: a word on the unlocked sector, then a drawn
// upgrade-ready tooltip that opens its upgrade window.
class TutorialStep19Controller final : public TutorialStepController {
public:
    static constexpr const char* SectorId = "sector_31";
    static constexpr engine::Vec2 Hole{0.05f, 0.05f};
    static constexpr engine::Vec2 Hole2{0.01f, 0.01f};

    engine::Ref<TutorialPopup> popup;
    engine::Ref<TutorialPopup> popup2;
    engine::Ref<engine::Spotlight> circleBlend;
    engine::Ref<engine::Spotlight> circleBlend2;
    engine::Ref<engine::GameObject> arrow;
    engine::Ref<engine::GameObject> fakeUpgradeReadyTooltipObject;
    engine::Ref<engine::Button> upgradeReadyTooltipButton;
    int currentStep = 0;
    bool darkerBlend = false;

    std::string GetId() const override { return "step19"; }

    void StartStep() override;
    void SkipTutorial() override;
    void OnCircleBlendClicked();
    void FinishStep();
    void StartStep2();
    void OnUpgradeReadyTooltipClicked();

    static TutorialStep19Controller* BuildTemplate(engine::Transform* parent);

private:
    void FinishStep2();
};

}  // namespace game
