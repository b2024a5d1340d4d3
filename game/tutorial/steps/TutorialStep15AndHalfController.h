#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/tutorial/TutorialStepController.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Spotlight;
class Transform;
}  // namespace engine

namespace game {

namespace Cutscene {
class Cutscene01Part2Controller;
}

class TutorialPopup;

// Tutorial step "step15AndHalf", placed inactive in the railway tower's
// second story: the crowbar from the bag onto the chain, the hint, the wood,
// the rake and the rake used from the bag. The story calls into it at fixed
// points of its puzzle and hands it its ending.
class TutorialStep15AndHalfController final : public TutorialStepController {
public:
    static constexpr engine::Vec2 HintHole{0.01f, 0.01f};
    static constexpr engine::Vec2 ItemHole{0.015f, 0.035f};
    // The wood and the rake sit at these fractions of half the parent's size
    // from its centre.
    static constexpr engine::Vec2 ItemPlace{0.51f, -0.4f};
    // The hand's path from its anchor at the bottom centre; the second point
    // rises half the parent's height plus this.
    static constexpr engine::Vec2 HandStart{218.0f, 124.0f};
    static constexpr engine::Vec2 HandFirst{107.0f, 60.0f};
    static constexpr float HandSecondRise = 60.0f;
    static constexpr float HandDelay = 0.5f;
    static constexpr float HandFirstTime = 0.25f;
    static constexpr float HandSecondTime = 0.75f;

    engine::Ref<TutorialPopup> popup;
    engine::Ref<engine::Spotlight> circleBlend;
    engine::Ref<engine::Spotlight> circleBlend2;
    engine::Ref<engine::Spotlight> circleBlend3;
    engine::Ref<engine::Spotlight> circleBlend4;
    engine::Ref<engine::GameObject> arrow;
    engine::Ref<engine::RectTransform> tutorialHand;
    // The target copies of the hint button, the wood and the rake.
    engine::Ref<engine::Button> hintButtonCopy;
    engine::Ref<engine::Button> woodsButton;
    engine::Ref<engine::Button> rakeButton;
    bool darkerBlend = false;
    bool darkerBlend2 = false;
    bool darkerBlend3 = false;
    int currentStep = 0;
    engine::Vec2 startAnchoredPosition;
    engine::Vec2 firstAnchoredPosition;
    engine::Vec2 secondAnchoredPosition;
    std::function<void()> onFinishLastStep;

    TutorialStep15AndHalfController() { fitsParent = true; }

    static std::string GetIdStatic() { return "step15AndHalf"; }
    std::string GetId() const override { return GetIdStatic(); }
    int CurrentStep() const { return currentStep; }

    void StartStep() override;
    void OnCircleBlendClicked();
    void FinishStep();
    void StartStep2();
    void ActivateHandAnimation();
    void ActivateHand();
    void DeactivateHand();
    void DeactivateHandAnimation();
    void OnFirstStepAnimationComplete();
    // The crowbar is on the chain.
    void FinishStep2();
    void StartStep3();
    void OnHintButtonClicked();
    void FinishStep3();
    // The hint's comet hit its mark.
    void StartStep4();
    void OnWoodsButtonClicked();
    void FinishStep4();
    void StartStep5();
    void OnGetRakeButtonClicked();
    void FinishStep5();
    // The rake is in the bag.
    void StartStep6();
    void FinishStep6();
    // The rake cleared the cobweb; `onLastStepComplete` is the story's ending.
    void StartStep7(std::function<void()> onLastStepComplete);
    void FinishStep7();
    void FinishAfterSkip() override;
    void SkipTutorial() override;

    static TutorialStep15AndHalfController* BuildTemplate(engine::Transform* parent);

private:
    static Cutscene::Cutscene01Part2Controller* Story();
    engine::Vec2 ParentSize() const;
    engine::Vec2 ItemPosition() const;
    void ShowFull(const char* key);
    void HideOverlay(engine::Spotlight* overlay);
    void ShowItemStep(engine::Spotlight* overlay, engine::Button* copy, const char* key);
    void PointArrowAt(engine::Vec2 anchor, engine::Vec2 position);
    void RunLastStepCallback();
};

}  // namespace game
