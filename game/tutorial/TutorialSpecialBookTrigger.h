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

class ClaimBookPopup;
class TutorialPopup;

// The one-time tour of the popup that shows a book a play earned: its claim
// button, taken from a copy.
class TutorialSpecialBookTrigger final : public TutorialStepController {
public:
    static constexpr engine::Vec2 Hole{0.02f, 0.01f};

    engine::Ref<TutorialPopup> popup;
    engine::Ref<engine::Spotlight> circleBlend;
    engine::Ref<engine::Button> realClaimButton;
    bool darkerBlend = false;

    TutorialSpecialBookTrigger() { fitsParent = true; }

    static std::string GetIdStatic() { return "specialbooktrigger"; }
    std::string GetId() const override { return GetIdStatic(); }

    void StartStep() override;
    void OnCircleBlendClicked();
    void OnRealClaimButtonClicked();

    static TutorialSpecialBookTrigger* BuildTemplate(engine::Transform* popupRoot);

private:
    ClaimBookPopup* Popup() const;
};

}  // namespace game
