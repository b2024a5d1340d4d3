#pragma once

#include "engine/core/Object.h"
#include "game/tutorial/TutorialStepController.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Spotlight;
class Transform;
}  // namespace engine

namespace game {

class TutorialPopup;

// Tutorial step "step2", placed inactive in the hidden-object scene and
// started once its start screen hides: the hint, what a found item does, and
// the scene's end.
class TutorialStep2Controller final : public TutorialStepController {
public:
    static constexpr engine::Vec2 Hole{0.01f, 0.01f};

    engine::Ref<TutorialPopup> popup;
    engine::Ref<engine::Spotlight> circleBlend;
    engine::Ref<engine::Button> mainHintButton;
    engine::Ref<engine::GameObject> arrow;
    // The scene's own hint place, whose shown control the copy stands over:
    // the hint button, or the refill that takes its place.
    engine::Ref<engine::GameObject> realHintButton;
    bool darkerBlend = false;
    int currentStep = 0;
    bool firstItem = false;
    std::function<void()> step3Callback;

    std::string GetId() const override { return "step2"; }

    void StartStep() override;
    // The first found item has reached the panel; later ones change nothing.
    void StartStep2();
    // The scene's end: `callback` is how the scene goes on once the player has read it.
    void StartStep3(std::function<void()> callback);
    void FinishAfterSkip() override;
    void SkipTutorial() override;
    void OnCircleBlendClicked();
    void OnMainHintButtonClicked();

    static TutorialStep2Controller* BuildTemplate(engine::Transform* parent,
                                                  engine::GameObject* realHint);

private:
    engine::GameObject* ShownHint() const;
    void HideAll();
    void RunStep3Callback();
};

}  // namespace game
