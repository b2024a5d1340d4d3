#pragma once

#include "engine/core/Object.h"
#include "game/ui/BaseWindow.h"

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class TutorialStep1Controller;

// Asked at every map start until the tutorial has begun: play the tutorial
// or skip it. The question appears only after a short pause.
class SkipTutorialWindow final : public BaseWindow {
public:
    static constexpr float DelayTime = 2.5f;

    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::Button> yesButton;

    void Show() override;
    void Hide() override;
    void Close() override;
    void OnYes();
    void OnNo();

    static engine::GameObject* BuildTemplate(engine::Transform* parent);

protected:
    void Awake() override;

private:
    void ShowContent();
    // The registered controller of step 1, if any.
    static TutorialStep1Controller* FirstStep();
    static void SetTopCanvasInteractable(bool interactable);
};

}  // namespace game
