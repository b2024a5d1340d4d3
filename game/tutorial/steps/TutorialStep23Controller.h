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

// Tutorial step "step23", placed inactive in the location list: its
// reward-video button, from a copy.
class TutorialStep23Controller final : public TutorialStepController {
public:
    static constexpr float Hole = 0.01f;

    engine::Ref<TutorialPopup> popup;
    engine::Ref<engine::Spotlight> circleBlend;
    engine::Ref<engine::Button> realRewardVideoButton;
    bool darkerBlend = false;

    TutorialStep23Controller() { fitsParent = true; }

    std::string GetId() const override { return "step23"; }

    void StartStep() override;
    void SkipTutorial() override;
    void OnCircleBlendClicked();
    void OnRealVideoButtonClicked();

    static TutorialStep23Controller* BuildTemplate(engine::Transform* windowRoot);
};

}  // namespace game
