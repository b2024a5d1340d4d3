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

// Tutorial step "step15", placed inactive in the new-location info window:
// the railway tower the port's first renovation opened, and the way straight
// into its story.
class TutorialStep15Controller final : public TutorialStepController {
public:
    static constexpr const char* LocationId = "railway_tower_2";
    static constexpr engine::Vec2 Hole{0.06f, 0.05f};

    engine::Ref<TutorialPopup> popup;
    engine::Ref<engine::Spotlight> circleBlend;
    engine::Ref<engine::Button> gotoRailwayTowerButton;
    bool darkerBlend = false;

    TutorialStep15Controller() { fitsParent = true; }

    static std::string GetIdStatic() { return "step15"; }
    std::string GetId() const override { return GetIdStatic(); }

    void StartStep() override;
    void SkipTutorial() override;
    void OnCircleBlendClicked();
    // The go copy: into the story, with nothing paid and no location list.
    void GotoRailwayTower();

    static TutorialStep15Controller* BuildTemplate(engine::Transform* windowRoot);
};

}  // namespace game
