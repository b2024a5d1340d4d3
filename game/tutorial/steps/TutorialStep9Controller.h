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

// Tutorial step "step9", placed inactive in the summary window: after the
// tour's second scene, the way back to the map.
class TutorialStep9Controller final : public TutorialStepController {
public:
    static constexpr engine::Vec2 Hole{0.02f, 0.01f};

    engine::Ref<TutorialPopup> popup;
    engine::Ref<engine::Spotlight> circleBlend;
    engine::Ref<engine::Button> backToMapButton;

    TutorialStep9Controller() { fitsParent = true; }

    static std::string GetIdStatic() { return "step9"; }
    std::string GetId() const override { return GetIdStatic(); }

    void StartStep() override;
    void SkipTutorial() override;
    // Only the copy goes on: taps beside it do nothing.
    void OnCircleBlendClicked() {}
    void OnBackToMapButtonClicked();

    // The step under the summary window's root, inactive.
    static TutorialStep9Controller* BuildTemplate(engine::Transform* windowRoot);

private:
    SummaryWindow* Window() const;
    engine::GameObject* ShownBackToMap() const;
    void BackToMap();
};

}  // namespace game
