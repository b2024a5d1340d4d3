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

class SummaryWindow;
class TutorialPopup;

// Tutorial step "step4", placed inactive in the summary window: the result,
// then the way back to the map.
class TutorialStep4Controller final : public TutorialStepController {
public:
    static constexpr engine::Vec2 FirstHole{0.1f, 0.05f};
    static constexpr engine::Vec2 SecondHole{0.02f, 0.01f};
    static constexpr float FirstOutlineAlpha = 152.0f / 255.0f;

    engine::Ref<TutorialPopup> popup;
    engine::Ref<engine::Spotlight> circleBlend;
    engine::Ref<engine::Spotlight> circleBlend2;
    engine::Ref<engine::Button> backToMapButton;
    // What the first hole frames: the stars the play earned.
    engine::Ref<engine::GameObject> resultTarget;
    int currentStep = 0;

    TutorialStep4Controller() { fitsParent = true; }

    static std::string GetIdStatic() { return "step4"; }
    std::string GetId() const override { return GetIdStatic(); }

    void StartStep() override;
    void SkipTutorial() override;
    void OnCircleBlendClicked();
    void OnBackToMapButtonClicked();

    // The step under the summary window's root, inactive.
    static TutorialStep4Controller* BuildTemplate(engine::Transform* windowRoot,
                                                  engine::GameObject* result);

private:
    SummaryWindow* Window() const;
    // The back-to-map button the summary shows now: plain or with its counter.
    engine::GameObject* ShownBackToMap() const;
    void OnShowCircleCompleted();
    void BackToMap();
};

}  // namespace game
