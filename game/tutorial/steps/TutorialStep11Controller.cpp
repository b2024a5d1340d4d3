/*
 * Runs a step in which the player presses a window's unlock button through a copy laid over it.
 * StartStep aligns the copy with the real button, then shows the popup and an overlay with a hole
 * around the copy. A tap on the copy completes the step and then has the window unlock the sector,
 * while a tap on the overlay only darkens it. BuildTemplate creates these objects, wires their
 * taps to the step and leaves the root inactive until StartStep.
 */
#include "game/tutorial/steps/TutorialStep11Controller.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "game/map/unlock/SectorUnlockWindow.h"
#include "game/tutorial/TargetCopy.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/TutorialTemplates.h"

namespace game {

SectorUnlockWindow* TutorialStep11Controller::Window() const {
    return gameObject()->GetComponentInParent<SectorUnlockWindow>();
}

void TutorialStep11Controller::StartStep() {
    SetTutorialMode(true);
    gameObject()->SetActive(true);
    engine::Spotlight* overlay = circleBlend.Get();
    SectorUnlockWindow* window = Window();
    const engine::Button* real = window != nullptr ? window->unlockButton.Get() : nullptr;
    // The copy is shown even when the window or its button is not found; Stand then gets a null
    // target. The fourth argument is null because this step has no arrow to place.
    if (engine::Button* copy = unlockButton.Get()) {
        TargetCopy::Stand(copy->gameObject(), real != nullptr ? real->gameObject() : nullptr,
                          overlay != nullptr ? overlay->rectTransform() : nullptr, nullptr, Hole);
        copy->gameObject()->SetActive(true);
    }
    ShowPopup(popup.Get(), "tutorial_step_11", false);
    SetLight(overlay);
    ShowHole(overlay, Hole);
}

void TutorialStep11Controller::OnCircleBlendClicked() {
    Darken(circleBlend.Get(), darkerBlend);
}

void TutorialStep11Controller::OnUnlockButtonClicked() {
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
    // The window is looked up before the step goes inactive with it.
    SectorUnlockWindow* window = Window();
    // Completing first means the step is already over when UnlockSector changes the window.
    // Without a window the step still completes, so the tour does not hang on it.
    Complete();
    if (window != nullptr) {
        window->UnlockSector();
    }
}

void TutorialStep11Controller::SkipTutorial() {
    ShowMapCompleteTutorialWindow();
}

TutorialStep11Controller* TutorialStep11Controller::BuildTemplate(engine::Transform* windowRoot,
                                                                  engine::Vec2 unlockAt) {
    engine::RectTransform* root = TutorialTemplates::StepRoot(windowRoot, "TutorialStep11");
    const engine::Vec2 centre{0.5f, 0.5f};
    // The overlay's rectangle is larger than the copy's, 660 by 170 against 440 by 112, which
    // leaves 220 units of spare width and 58 of spare height.
    engine::Spotlight* overlay =
        TutorialTemplates::Overlay(root, "circleBlend", centre, unlockAt, Hole, {660.0f, 170.0f});
    engine::Button* copy = TutorialTemplates::Copy(root, "unlockButton", "button_green", centre,
                                                   unlockAt, {440.0f, 112.0f});
    // Over the list of what the unlock takes, clear of the button.
    TutorialPopup* popup = TutorialPopup::BuildTemplate(root, "popup", centre, {0.0f, 60.0f});

    auto* step = root->gameObject()->AddComponent<TutorialStep11Controller>();
    step->popup = engine::Ref<TutorialPopup>(popup);
    step->circleBlend = engine::Ref<engine::Spotlight>(overlay);
    step->unlockButton = engine::Ref<engine::Button>(copy);
    TutorialTemplates::Bind(overlay->gameObject()->GetComponent<engine::Button>(), step,
                            &TutorialStep11Controller::OnCircleBlendClicked);
    TutorialTemplates::Bind(copy, step, &TutorialStep11Controller::OnUnlockButtonClicked);
    step->BindSkip(popup);
    root->gameObject()->SetActive(false);
    return step;
}

}  // namespace game
