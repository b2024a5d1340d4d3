#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/tutorial/TutorialStepController.h"
#include "game/tutorial/TutorialTemplates.h"

namespace engine {
class Button;
class Spotlight;
class Transform;
}  // namespace engine

namespace game {

class SectorUnlockWindow;
class TutorialPopup;

// A step in the sector unlock window: its copy stands on the unlock button,
// and its tap unlocks the sector as the button would.
class UnlockButtonStep : public TutorialStepController {
public:
    static constexpr engine::Vec2 Hole{0.03f, 0.01f};

    engine::Ref<TutorialPopup> popup;
    engine::Ref<engine::Spotlight> circleBlend;
    engine::Ref<engine::Button> unlockButton;
    bool darkerBlend = false;

    UnlockButtonStep() { fitsParent = true; }

    virtual const char* PopupKey() const = 0;

    void StartStep() override;
    void SkipTutorial() override;
    void OnCircleBlendClicked();
    void OnUnlockButtonClicked();

protected:
    // What follows the unlock, in the same call.
    virtual void AfterUnlock() {}

    template <typename T>
    static T* Build(engine::Transform* windowRoot, const char* name, engine::Vec2 unlockAt) {
        engine::RectTransform* root = TutorialTemplates::StepRoot(windowRoot, name);
        auto* step = root->gameObject()->template AddComponent<T>();
        static_cast<UnlockButtonStep*>(step)->BuildParts(root, unlockAt);
        return step;
    }

private:
    SectorUnlockWindow* Window() const;
    void BuildParts(engine::RectTransform* root, engine::Vec2 unlockAt);
};

}  // namespace game
