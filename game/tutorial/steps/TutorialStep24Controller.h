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

class TutorialPopup;

// Tutorial step "step24", placed inactive in the reduced-energy window: the
// tour grants the bonus without an ad, from the watch copy or any tap.
class TutorialStep24Controller final : public TutorialStepController {
public:
    static constexpr engine::Vec2 Hole{0.02f, 0.01f};
    static constexpr const char* RewardVideoTimerId = "rewardVideoTime";

    engine::Ref<TutorialPopup> popup;
    engine::Ref<engine::Spotlight> circleBlend;
    engine::Ref<engine::Button> realWatchAdButton;

    TutorialStep24Controller() { fitsParent = true; }

    std::string GetId() const override { return "step24"; }

    void StartStep() override;
    void SkipTutorial() override;
    void OnCircleBlendClicked() { OnRealWatchAdButtonClicked(); }
    void OnRealWatchAdButtonClicked();

    static TutorialStep24Controller* BuildTemplate(engine::Transform* windowRoot);
};

}  // namespace game
