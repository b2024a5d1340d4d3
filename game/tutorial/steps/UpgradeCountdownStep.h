#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/tutorial/TutorialStepController.h"
#include "game/tutorial/TutorialTemplates.h"

#include <cstdint>
#include <string>

namespace engine {
class Button;
class Image;
class Spotlight;
class Text;
class Transform;
}  // namespace engine

namespace game {

class TutorialPopup;

// A map step started once the upgrade window has closed: a drawn tooltip over
// the sector counts the upgrade down in real time, and its copy collects the
// finished upgrade. The town's own tooltip and the real timer are left alone;
// the collect is the step's.
class UpgradeCountdownStep : public TutorialStepController {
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

    // The sector whose upgrade is shown, and the text over the finished tooltip.
    virtual const char* Sector() const = 0;
    virtual const char* FinishedKey() const = 0;

    void StartStep() override;
    void SkipTutorial() override;
    void OnCircleBlendClicked();
    void OnUpgradeTooltipClicked();
    // The countdown from `seconds`, then the finished look and the popup.
    void StartTooltipSequence(int32_t seconds);

protected:
    template <typename T>
    static T* Build(engine::Transform* parent, const char* name) {
        engine::RectTransform* root = TutorialTemplates::StepRoot(parent, name);
        auto* step = root->gameObject()->template AddComponent<T>();
        static_cast<UpgradeCountdownStep*>(step)->BuildParts(root);
        return step;
    }

private:
    void BuildParts(engine::RectTransform* root);
    engine::Routine TooltipSequence(int32_t seconds);
    void ShowTime(int32_t rest, int32_t total);
    void OnTooltipClicked();
    engine::Routine ShowFakeBlend();
};

}  // namespace game
