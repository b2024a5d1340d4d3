/*
 * Draws attention to the location list's reward-video button by standing a copy on it under a
 * spotlight. Tapping the copy completes the step and then passes the tap on to the list's
 * WatchRewardVideo; tapping the overlay only goes to Darken. Both the button's position and the
 * final call come from a ChangingWindow found among the parents, so the step has to be placed
 * below one.
 */
#include "game/tutorial/steps/TutorialStep23Controller.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "game/map/changing/ChangingWindow.h"
#include "game/tutorial/TargetCopy.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/TutorialTemplates.h"

namespace game {

void TutorialStep23Controller::StartStep() {
    SetTutorialMode(true);
    gameObject()->SetActive(true);
    engine::Spotlight* overlay = circleBlend.Get();
    if (engine::Button* copy = realRewardVideoButton.Get()) {
        // The window is only read here, hence const. Without it Stand receives a null target, and
        // the copy is still shown.
        const auto* window = gameObject()->GetComponentInParent<ChangingWindow>();
        // The null after the overlay is the arrow's place in the call: this step has none. The
        // single Hole value serves both axes, giving {0.01, 0.01}.
        TargetCopy::Stand(
            copy->gameObject(), window != nullptr ? window->rewardVideoButton.Get() : nullptr,
            overlay != nullptr ? overlay->rectTransform() : nullptr, nullptr, {Hole, Hole});
        copy->gameObject()->SetActive(true);
    }
    // Independent of the copy, so the overlay comes up even if the copy's reference is empty.
    if (overlay != nullptr) {
        overlay->gameObject()->SetActive(true);
    }
    ShowPopup(popup.Get(), "tutorial_step_22a", false, true);
    SetLight(overlay);
    ShowHole(overlay, {Hole, Hole});
}

void TutorialStep23Controller::OnCircleBlendClicked() {
    Darken(circleBlend.Get(), darkerBlend);
}

void TutorialStep23Controller::OnRealVideoButtonClicked() {
    // Fetched first, so the call below does not rely on the parent chain after Complete. The step
    // counts as completed even when the window then opens nothing.
    auto* window = gameObject()->GetComponentInParent<ChangingWindow>();
    Complete();
    // Opens nothing while the Back key is held back; the list's own button
    // leads on then.
    if (window != nullptr) {
        window->WatchRewardVideo();
    }
}

void TutorialStep23Controller::SkipTutorial() {
    ShowMapCompleteTutorialWindow();
}

TutorialStep23Controller* TutorialStep23Controller::BuildTemplate(engine::Transform* windowRoot) {
    engine::RectTransform* root = TutorialTemplates::StepRoot(windowRoot, "TutorialStep23");
    const engine::Vec2 centre{0.5f, 0.5f};
    // Moved onto the list's reward-video button at the start.
    const engine::Vec2 videoAt{700.0f, -380.0f};
    engine::Spotlight* overlay = TutorialTemplates::Overlay(root, "circleBlend", centre, videoAt,
                                                            {Hole, Hole}, {64.0f, 64.0f});
    engine::Button* copy = TutorialTemplates::Copy(root, "realRewardVideoButton", "", centre,
                                                   videoAt, {160.0f, 160.0f});
    // Shares the centre anchor with the button's starting place: x -150 against 700 puts the popup
    // 850 to its left, and y 0 against -380 puts it 380 higher.
    TutorialPopup* popup = TutorialPopup::BuildTemplate(root, "popup", centre, {-150.0f, 0.0f});

    auto* step = root->gameObject()->AddComponent<TutorialStep23Controller>();
    step->popup = engine::Ref<TutorialPopup>(popup);
    step->circleBlend = engine::Ref<engine::Spotlight>(overlay);
    step->realRewardVideoButton = engine::Ref<engine::Button>(copy);
    TutorialTemplates::Bind(overlay->gameObject()->GetComponent<engine::Button>(), step,
                            &TutorialStep23Controller::OnCircleBlendClicked);
    TutorialTemplates::Bind(copy, step, &TutorialStep23Controller::OnRealVideoButtonClicked);
    step->BindSkip(popup);
    root->gameObject()->SetActive(false);
    return step;
}

}  // namespace game
