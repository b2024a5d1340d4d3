/*
 * Leads the player from the new-location info window into exploring, through a copy of its explore
 * button. StartOverExploreButton does the whole setup from the parts BuildTemplate made. Overlay
 * taps only go to Darken, while the copy's tap completes the step and then calls the window's
 * ExploreLocation. The step must sit below a NewLocationInfoWindow for that call to happen.
 */
#include "game/tutorial/steps/TutorialStep22Controller.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "game/map/prestige/NewLocationInfoWindow.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/TutorialTemplates.h"

namespace game {

void TutorialStep22Controller::StartStep() {
    // The parts are passed as plain pointers, null where a reference is empty. The text key is one
    // lower than the step id, as in step20.
    StartOverExploreButton(gotoChangingWindowButton.Get(), circleBlend.Get(), popup.Get(),
                           "tutorial_step_21", Hole);
}

void TutorialStep22Controller::OnCircleBlendClicked() {
    Darken(circleBlend.Get(), darkerBlend);
}

void TutorialStep22Controller::GotoChangingWindow() {
    // Looked up before Complete, while the step is still in place under its window. With no window
    // the step completes all the same and nothing opens.
    auto* window = gameObject()->GetComponentInParent<NewLocationInfoWindow>();
    Complete();
    if (window != nullptr) {
        window->ExploreLocation();
    }
}

void TutorialStep22Controller::SkipTutorial() {
    ShowMapCompleteTutorialWindow();
}

TutorialStep22Controller* TutorialStep22Controller::BuildTemplate(engine::Transform* windowRoot) {
    engine::RectTransform* root = TutorialTemplates::StepRoot(windowRoot, "TutorialStep22");
    const engine::Vec2 centre{0.5f, 0.5f};
    // Over the window's explore button at its bottom; moved onto it at the start.
    const engine::Vec2 exploreAt{0.0f, -330.0f};
    engine::Spotlight* overlay =
        TutorialTemplates::Overlay(root, "circleBlend", centre, exploreAt, Hole, {630.0f, 170.0f});
    engine::Button* copy = TutorialTemplates::Copy(root, "gotoChangingWindowButton", "button_green",
                                                   centre, exploreAt, {420.0f, 112.0f});
    // Uses the same centre anchor as the button, so the popup at y 10 stays 340 above the button's
    // starting place at -330.
    TutorialPopup* popup = TutorialPopup::BuildTemplate(root, "popup", centre, {0.0f, 10.0f});

    auto* step = root->gameObject()->AddComponent<TutorialStep22Controller>();
    step->popup = engine::Ref<TutorialPopup>(popup);
    step->circleBlend = engine::Ref<engine::Spotlight>(overlay);
    step->gotoChangingWindowButton = engine::Ref<engine::Button>(copy);
    TutorialTemplates::Bind(overlay->gameObject()->GetComponent<engine::Button>(), step,
                            &TutorialStep22Controller::OnCircleBlendClicked);
    TutorialTemplates::Bind(copy, step, &TutorialStep22Controller::GotoChangingWindow);
    step->BindSkip(popup);
    // Inactive until StartStep, after all bindings are made.
    root->gameObject()->SetActive(false);
    return step;
}

}  // namespace game
