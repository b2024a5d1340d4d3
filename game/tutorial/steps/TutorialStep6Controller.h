#pragma once

#include "engine/core/Object.h"
#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Spotlight;
class Text;
class Transform;
}  // namespace engine

namespace game {

class SectorUpgradeWindow;
class TutorialPopup;

// Tutorial step "step6", placed inactive in the sector upgrade window: what
// its two buttons do, then building is started from a copy of the first.
class TutorialStep6Controller final : public TutorialStepController {
public:
    static constexpr engine::Vec2 StartBuildingHole{0.03f, 0.01f};
    static constexpr engine::Vec2 UpgradeNowHole{0.04f, 0.01f};
    static constexpr engine::Vec2 RealStartBuildingHole{0.03f, 0.01f};

    engine::Ref<TutorialPopup> popup;
    engine::Ref<engine::Spotlight> circleBlend;
    engine::Ref<engine::GameObject> startBuildingButtonObject;
    engine::Ref<engine::Spotlight> circleBlend2;
    engine::Ref<engine::Button> realStartBuildingButtonObject;
    engine::Ref<engine::Spotlight> circleBlend3;
    engine::Ref<engine::GameObject> upgradeNowButtonObject;
    engine::Ref<engine::Text> upgradeTimeText;
    engine::Ref<engine::Image> fakeBlend;
    int currentStep = 0;
    bool darkerBlend = false;

    TutorialStep6Controller() { fitsParent = true; }

    std::string GetId() const override { return "step6"; }

    void StartPreStep() override;
    void StartStep() override;
    void SkipTutorial() override;
    void OnCircleBlendClicked();
    void OnStartBuildingButtonClicked();

    static TutorialStep6Controller* BuildTemplate(engine::Transform* windowRoot);

private:
    SectorUpgradeWindow* Window() const;
    void StartStep2();
    void StartStep3();
    // Shown, hidden at the end of the frame and shown again at the end of the
    // next, so that the copy lays itself out over the real button.
    engine::Routine ResizeRealStartBuildingButton();
    void StandOver(engine::GameObject* copy, const engine::Button* real, engine::Spotlight* overlay,
                   engine::Vec2 hole);
};

}  // namespace game
