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

// Tutorial step "step1", placed inactive in the map scene; the skip window's
// "Yes" starts it. It points at the play button and plays the first scene.
class TutorialStep1Controller final : public TutorialStepController {
public:
    static constexpr float StartDelayTime = 0.5f;
    static constexpr engine::Vec2 Hole{0.01f, 0.01f};

    engine::Ref<TutorialPopup> popup;
    engine::Ref<engine::Spotlight> circleBlend;
    engine::Ref<engine::Button> superPlayButton;
    engine::Ref<engine::GameObject> arrow;
    // The map's own play button, which the copy stands over.
    engine::Ref<engine::GameObject> realSuperPlayButton;
    bool darkerBlend = false;

    static std::string GetIdStatic() { return "step1"; }
    std::string GetId() const override { return GetIdStatic(); }

    void StartStep() override;
    void SkipTutorial() override;
    void OnCircleBlendClicked();
    void OnSuperPlayButtonClicked();

    // The step over the map's canvas, inactive.
    static TutorialStep1Controller* BuildTemplate(engine::Transform* parent,
                                                  engine::GameObject* realSuperPlay);

private:
    engine::Routine StartStepWithDelay();
    void FinishStep();
};

}  // namespace game
