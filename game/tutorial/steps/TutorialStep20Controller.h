#pragma once

#include "engine/core/Object.h"
#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace engine {
class Button;
class Image;
class Spotlight;
class Text;
class Transform;
}  // namespace engine

namespace game {

class SectorUpgradeWindow;
class TutorialPopup;

// Tutorial step "step20", placed inactive in the sector upgrade window: the
// Fairground's first upgrade is started from a copy of the start button.
class TutorialStep20Controller final : public TutorialStepController {
public:
    static constexpr const char* SectorId = "sector_31";
    static constexpr engine::Vec2 Hole{0.03f, 0.01f};

    engine::Ref<TutorialPopup> popup;
    engine::Ref<engine::Spotlight> circleBlend;
    engine::Ref<engine::Button> realStartBuildingButton;
    engine::Ref<engine::Text> upgradeTimeText;
    engine::Ref<engine::Image> fakeBlend;
    bool darkerBlend = false;

    TutorialStep20Controller() { fitsParent = true; }

    std::string GetId() const override { return "step20"; }

    void StartPreStep() override;
    void StartStep() override;
    void SkipTutorial() override;
    void OnCircleBlendClicked();
    void OnStartBuildingButtonClicked();

    static TutorialStep20Controller* BuildTemplate(engine::Transform* windowRoot);

private:
    SectorUpgradeWindow* Window() const;
};

}  // namespace game
