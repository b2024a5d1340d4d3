#pragma once

#include "engine/core/Object.h"
#include "game/tutorial/TutorialStepController.h"

#include <cstdint>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Spotlight;
class Text;
class Transform;
}  // namespace engine

namespace game {

class TutorialPopup;

// Tutorial step "step7", placed inactive in the map scene and started once
// the upgrade window has closed: a drawn tooltip counts the upgrade down in
// real time, and its copy collects the finished upgrade.
class TutorialStep7Controller final : public TutorialStepController {
public:
    static constexpr engine::Vec2 Hole{0.01f, 0.01f};
    static constexpr double FinishedViewDelay = 0.5;
    static constexpr double PopupDelay = 0.25;
    static constexpr double FakeBlendTime = 3.0;

    engine::Ref<TutorialPopup> popup;
    engine::Ref<engine::Spotlight> circleBlend;
    engine::Ref<engine::GameObject> arrow;
    engine::Ref<engine::Button> upgradeTooltipButtonObject;
    engine::Ref<engine::Image> fakeBlend;
    engine::Ref<engine::GameObject> fakeUpgradeTooltipObject;
    engine::Ref<engine::Image> fakeUpgradeBgImage;
    engine::Ref<engine::GameObject> fakeUpgradeInProgress;
    engine::Ref<engine::GameObject> fakeUpgradeFinished;
    engine::Ref<engine::Image> progressFillImage;
    engine::Ref<engine::Text> upgradeInProgressTimeText;
    bool darkerBlend = false;

    std::string GetId() const override { return "step7"; }

    void StartStep() override;
    void SkipTutorial() override;
    void OnCircleBlendClicked();
    void OnUpgradeTooltipClicked();
    // The countdown from `seconds`, then the finished look and the popup.
    void StartTooltipSequence(int32_t seconds);

    static TutorialStep7Controller* BuildTemplate(engine::Transform* parent);

private:
    engine::Routine TooltipSequence(int32_t seconds);
    void ShowTime(int32_t rest, int32_t total);
    void OnTooltipClicked();
    engine::Routine ShowFakeBlend();
};

}  // namespace game
