/*
 * Runs a step that leads the player to a dialog's next-line control. StartStep places a copy over
 * the control handed to BuildTemplate and shows a popup and a holed overlay around it. A tap on
 * the copy hides the popup, completes the step and then refreshes the dialog window. A tap on the
 * overlay only darkens it.
 */
#include "game/tutorial/steps/TutorialStep13Controller.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "game/story/dialog/DialogWindow.h"
#include "game/tutorial/TargetCopy.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/TutorialTemplates.h"

namespace game {

DialogWindow* TutorialStep13Controller::Window() const {
    return gameObject()->GetComponentInParent<DialogWindow>();
}

void TutorialStep13Controller::StartStep() {
    SetTutorialMode(true);
    gameObject()->SetActive(true);
    engine::Spotlight* overlay = circleBlend.Get();
    if (engine::Button* copy = gotoPortWindowButton.Get()) {
        // The target is the object kept in realNextButton, so no window lookup is needed here. If
        // it is gone, Stand gets null and the copy is shown all the same.
        TargetCopy::Stand(copy->gameObject(), realNextButton.Get(),
                          overlay != nullptr ? overlay->rectTransform() : nullptr, nullptr, Hole);
        copy->gameObject()->SetActive(true);
    }
    ShowPopup(popup.Get(), "tutorial_step_12b", false);
    SetLight(overlay);
    ShowHole(overlay, Hole);
}

void TutorialStep13Controller::OnCircleBlendClicked() {
    Darken(circleBlend.Get(), darkerBlend);
}

void TutorialStep13Controller::OnGotoPortButtonClicked() {
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
    DialogWindow* window = Window();
    // Refresh has to follow Complete, so that the dialog is brought up to date with the step
    // already finished. The window was looked up beforehand for the same reason as the order: the
    // step ends at this call.
    Complete();
    // The other lines are read without the tour.
    if (window != nullptr) {
        window->Refresh();
    }
}

void TutorialStep13Controller::SkipTutorial() {
    ShowMapCompleteTutorialWindow();
}

TutorialStep13Controller* TutorialStep13Controller::BuildTemplate(engine::Transform* windowRoot,
                                                                  engine::GameObject* realNext) {
    engine::RectTransform* root = TutorialTemplates::StepRoot(windowRoot, "TutorialStep13");
    // The next-line control at the text panel's right end; the copy moves over it.
    const engine::Vec2 corner{1.0f, 0.0f};
    // Measured from the bottom right corner: 440 units left of the right edge and 174 up. In a
    // parent 1920 wide that is x = 1480 from the left, and it stays at the same distance from the
    // corner in a wider one.
    const engine::Vec2 nextAt{-440.0f, 174.0f};
    engine::Spotlight* overlay =
        TutorialTemplates::Overlay(root, "circleBlend", corner, nextAt, Hole, {200.0f, 200.0f});
    engine::Button* copy = TutorialTemplates::Copy(root, "gotoPortWindowButton", "button_green",
                                                   corner, nextAt, {130.0f, 130.0f});
    // Above the dialog's text, between the portraits' heads.
    TutorialPopup* popup =
        TutorialPopup::BuildTemplate(root, "popup", {0.5f, 0.5f}, {0.0f, 150.0f});

    auto* step = root->gameObject()->AddComponent<TutorialStep13Controller>();
    step->popup = engine::Ref<TutorialPopup>(popup);
    step->circleBlend = engine::Ref<engine::Spotlight>(overlay);
    step->gotoPortWindowButton = engine::Ref<engine::Button>(copy);
    // Stored as a reference to the real control, which belongs to the dialog window; the step only
    // aligns its copy with it.
    step->realNextButton = engine::Ref<engine::GameObject>(realNext);
    TutorialTemplates::Bind(overlay->gameObject()->GetComponent<engine::Button>(), step,
                            &TutorialStep13Controller::OnCircleBlendClicked);
    TutorialTemplates::Bind(copy, step, &TutorialStep13Controller::OnGotoPortButtonClicked);
    step->BindSkip(popup);
    root->gameObject()->SetActive(false);
    return step;
}

}  // namespace game
