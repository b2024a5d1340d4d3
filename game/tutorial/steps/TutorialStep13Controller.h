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

class DialogWindow;
class TutorialPopup;

// Tutorial step "step13", placed inactive in the dialog window and started
// only in the map's: the building's dialog goes on from its next-line control.
class TutorialStep13Controller final : public TutorialStepController {
public:
    static constexpr engine::Vec2 Hole{0.01f, 0.01f};

    engine::Ref<TutorialPopup> popup;
    engine::Ref<engine::Spotlight> circleBlend;
    // The copy of the dialog's next-line control.
    engine::Ref<engine::Button> gotoPortWindowButton;
    engine::Ref<engine::GameObject> realNextButton;
    bool darkerBlend = false;

    TutorialStep13Controller() { fitsParent = true; }

    std::string GetId() const override { return "step13"; }

    void StartStep() override;
    void SkipTutorial() override;
    void OnCircleBlendClicked();
    void OnGotoPortButtonClicked();

    static TutorialStep13Controller* BuildTemplate(engine::Transform* windowRoot,
                                                   engine::GameObject* realNext);

private:
    DialogWindow* Window() const;
};

}  // namespace game
