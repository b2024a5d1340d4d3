/*
 * Points the player to the summary window's way back to the map, using a copy laid over whichever
 * of its two back buttons is showing. StartStep places the copy and opens the popup and the hole;
 * a tap on the copy hides the popup, completes the step and leaves the scene through HOSceneExit.
 * The step has to sit below the SummaryWindow in the object tree, because the real buttons are
 * found by searching upwards.
 */
#include "game/tutorial/steps/TutorialStep9Controller.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOSceneExit.h"
#include "game/hidden_object/SummaryWindow.h"
#include "game/tutorial/TargetCopy.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/TutorialTemplates.h"

namespace game {

SummaryWindow* TutorialStep9Controller::Window() const {
    return gameObject()->GetComponentInParent<SummaryWindow>();
}

// The notification button is chosen only if its own active flag is set; otherwise the default one
// is returned without looking at its state. The result is null when there is no window or the
// chosen ref is empty.
engine::GameObject* TutorialStep9Controller::ShownBackToMap() const {
    SummaryWindow* window = Window();
    if (window == nullptr) {
        return nullptr;
    }
    engine::GameObject* notify = window->notificationBackToMapButtonObject.Get();
    if (notify != nullptr && notify->activeSelf()) {
        return notify;
    }
    return window->defaultBackToMapButtonObject.Get();
}

void TutorialStep9Controller::StartStep() {
    SetTutorialMode(true);
    gameObject()->SetActive(true);
    engine::Spotlight* overlay = circleBlend.Get();
    if (engine::Button* copy = backToMapButton.Get()) {
        // Stand gets the real button's object, the overlay's rect and the hole together, before
        // the copy is activated, so that the copy first appears in its place.
        TargetCopy::Stand(copy->gameObject(), ShownBackToMap(),
                          overlay != nullptr ? overlay->rectTransform() : nullptr, nullptr, Hole);
        copy->gameObject()->SetActive(true);
    }
    if (TutorialPopup* p = popup.Get()) {
        p->MoveBubble({0.5f, 0.5f}, {0.0f, -60.0f});
    }
    ShowPopup(popup.Get(), "tutorial_step_8", false);
    // Starts dark, where the steps with a tappable background start light and pass taps to Darken.
    // Taps beside the copy have no effect here, so the shade stays as it is set.
    SetDark(overlay);
    ShowHole(overlay, Hole);
}

void TutorialStep9Controller::OnBackToMapButtonClicked() {
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
    // The step is completed before the scene is left, as the exit drops the location and this
    // window's step with it.
    Complete();
    BackToMap();
}

void TutorialStep9Controller::BackToMap() {
    HOSceneExit::PlaySound("button_close");
    // Raised before the exit begins, so that the back button can't start a second way out while
    // the map loads.
    GameManager::DisableBackButton = true;
    // As after the first scene: the map needs neither the location's atlas
    // nor its layouts, so they go with the scene.
    HOSceneExit::DropLocationAndLoadMap();
}

void TutorialStep9Controller::SkipTutorial() {
    ShowHOCompleteTutorialWindow();
}

TutorialStep9Controller* TutorialStep9Controller::BuildTemplate(engine::Transform* windowRoot) {
    engine::RectTransform* root = TutorialTemplates::StepRoot(windowRoot, "TutorialStep9");
    const engine::Vec2 centre{0.5f, 0.5f};
    // Over the summary's back-to-map button; the copy moves onto the one shown.
    const engine::Vec2 backAt{380.0f, -420.0f};
    engine::Spotlight* overlay =
        TutorialTemplates::Overlay(root, "circleBlend", centre, backAt, Hole, {510.0f, 165.0f});
    engine::Button* copy = TutorialTemplates::Copy(root, "backToMapButton", "button_blue", centre,
                                                   backAt, {340.0f, 110.0f});
    TutorialPopup* popup = TutorialPopup::BuildTemplate(root, "popup", centre, {0.0f, -60.0f});

    auto* step = root->gameObject()->AddComponent<TutorialStep9Controller>();
    step->popup = engine::Ref<TutorialPopup>(popup);
    step->circleBlend = engine::Ref<engine::Spotlight>(overlay);
    step->backToMapButton = engine::Ref<engine::Button>(copy);
    TutorialTemplates::Bind(overlay->gameObject()->GetComponent<engine::Button>(), step,
                            &TutorialStep9Controller::OnCircleBlendClicked);
    TutorialTemplates::Bind(copy, step, &TutorialStep9Controller::OnBackToMapButtonClicked);
    step->BindSkip(popup);
    root->gameObject()->SetActive(false);
    return step;
}

}  // namespace game
