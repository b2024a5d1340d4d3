#pragma once

#include "engine/core/Object.h"
#include "game/tutorial/TutorialStepController.h"

#include <string>

namespace engine {
class Button;
class Spotlight;
class Transform;
}  // namespace engine

namespace game {

class SectorUnlockWindow;
class TutorialPopup;

// Tutorial step "step11", placed inactive in the sector unlock window: the
// port's unlock.
class TutorialStep11Controller final : public TutorialStepController {
public:
    static constexpr engine::Vec2 Hole{0.03f, 0.01f};

    engine::Ref<TutorialPopup> popup;
    engine::Ref<engine::Spotlight> circleBlend;
    engine::Ref<engine::Button> unlockButton;
    bool darkerBlend = false;

    TutorialStep11Controller() { fitsParent = true; }

    std::string GetId() const override { return "step11"; }

    void StartStep() override;
    void SkipTutorial() override;
    void OnCircleBlendClicked();
    void OnUnlockButtonClicked();

    static TutorialStep11Controller* BuildTemplate(engine::Transform* windowRoot,
                                                   engine::Vec2 unlockAt);

private:
    SectorUnlockWindow* Window() const;
};

}  // namespace game
