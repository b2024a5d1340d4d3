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

// Tutorial step "step3", placed inactive in the special-item window: the
// player reads the special item and closes the window from its copy.
class TutorialStep3Controller final : public TutorialStepController {
public:
    static constexpr engine::Vec2 Hole{0.02f, 0.01f};

    engine::Ref<TutorialPopup> popup;
    engine::Ref<engine::Spotlight> circleBlend;
    engine::Ref<engine::Button> textContainerButton;
    engine::Ref<engine::GameObject> arrow;
    bool darkerBlend = false;

    TutorialStep3Controller() { fitsParent = true; }

    std::string GetId() const override { return "step3"; }

    void StartStep() override;
    void SkipTutorial() override;
    void OnCircleBlendClicked();
    void OnTextContainerButtonClicked();

    // The step under the special-item window's root, inactive.
    static TutorialStep3Controller* BuildTemplate(engine::Transform* windowRoot);

private:
    // The window's shown slot: the item's picture or its name.
    engine::GameObject* ShownSlot() const;
};

}  // namespace game
