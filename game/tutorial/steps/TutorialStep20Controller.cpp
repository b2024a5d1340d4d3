/*
 * Walks the player through starting an upgrade inside the sector upgrade window. StartPreStep
 * shows only a dim layer; StartStep swaps it for the spotlight, the popup and a copy of the start
 * button. Tapping the copy completes the step and then calls the window's own StartBuilding. The
 * window is looked up among the parents at each use, so the step has to sit below a
 * SectorUpgradeWindow.
 */
#include "game/tutorial/steps/TutorialStep20Controller.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "engine/ui/Text.h"
#include "game/map/upgrade/SectorUpgradeWindow.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/TutorialTemplates.h"
#include "game/tutorial/steps/SectorTour.h"

namespace game {
namespace {

// Switches the component's whole game object. Null is accepted, so callers can pass an unset
// reference straight from Get.
void Show(engine::Component* c, bool shown) {
    if (c != nullptr) {
        c->gameObject()->SetActive(shown);
    }
}

}  // namespace

SectorUpgradeWindow* TutorialStep20Controller::Window() const {
    return gameObject()->GetComponentInParent<SectorUpgradeWindow>();
}

// Hides the other parts one by one, since turning on the root would also reveal any child left
// active. Tutorial mode is not set until StartStep.
void TutorialStep20Controller::StartPreStep() {
    gameObject()->SetActive(true);
    Show(circleBlend.Get(), false);
    Show(popup.Get(), false);
    Show(realStartBuildingButton.Get(), false);
    if (engine::Image* dim = fakeBlend.Get()) {
        // The alpha is set before the dim is shown, so it never appears with an older value.
        dim->SetAlpha(NewTutorialManager::SecondShapeFillColorAlpha);
        dim->gameObject()->SetActive(true);
    }
}

void TutorialStep20Controller::StartStep() {
    SetTutorialMode(true);
    gameObject()->SetActive(true);
    engine::Spotlight* overlay = circleBlend.Get();
    // A null result leaves upgradeTimeText as it was.
    if (engine::Text* time = SectorTour::StandOnStartBuilding(realStartBuildingButton.Get(),
                                                              Window(), overlay, Hole, SectorId)) {
        upgradeTimeText = engine::Ref<engine::Text>(time);
    }
    // Passes the reference itself and not a raw pointer, because the routine can go on after this
    // call returns.
    StartRoutine(SectorTour::Relayout(realStartBuildingButton));
    Show(fakeBlend.Get(), false);
    Show(overlay, true);
    // The text key runs one behind the step id: step20 shows tutorial_step_19.
    ShowPopup(popup.Get(), "tutorial_step_19", false);
    SetLight(overlay);
    ShowHole(overlay, Hole);
}

void TutorialStep20Controller::OnCircleBlendClicked() {
    Darken(circleBlend.Get(), darkerBlend);
}

void TutorialStep20Controller::OnStartBuildingButtonClicked() {
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
    // Fetched before Complete, so the lookup does not depend on what completing does to this
    // object. StartBuilding comes last, so this step is already completed when the window's
    // closing starts the next one.
    SectorUpgradeWindow* window = Window();
    Complete();
    // Its closing ends in the window's Deativate, which starts step 21.
    if (window != nullptr) {
        window->StartBuilding();
    }
}

void TutorialStep20Controller::SkipTutorial() {
    ShowMapCompleteTutorialWindow();
}

TutorialStep20Controller* TutorialStep20Controller::BuildTemplate(engine::Transform* windowRoot) {
    engine::RectTransform* root = TutorialTemplates::StepRoot(windowRoot, "TutorialStep20");
    const engine::Vec2 centre{0.5f, 0.5f};
    // The window's start button at its bottom; the copy moves onto it.
    const engine::Vec2 startAt{74.0f, -400.0f};
    engine::Image* dim = TutorialTemplates::Dim(root, "fakeBlend");
    engine::Spotlight* overlay =
        TutorialTemplates::Overlay(root, "circleBlend", centre, startAt, Hole, {640.0f, 170.0f});
    engine::Button* copy = TutorialTemplates::Copy(root, "realStartBuildingButton", "button_green",
                                                   centre, startAt, {424.0f, 112.0f});
    // Below the top bar the window keeps, over the window's title.
    TutorialPopup* popup =
        TutorialPopup::BuildTemplate(root, "popup", {0.5f, 1.0f}, {0.0f, -290.0f});

    auto* step = root->gameObject()->AddComponent<TutorialStep20Controller>();
    step->popup = engine::Ref<TutorialPopup>(popup);
    step->circleBlend = engine::Ref<engine::Spotlight>(overlay);
    step->realStartBuildingButton = engine::Ref<engine::Button>(copy);
    step->fakeBlend = engine::Ref<engine::Image>(dim);
    // Dim and overlay share one handler, so a tap is treated alike before and after the swap. The
    // casts are needed because a braced list in a range-for must have a single element type.
    for (engine::Component* tapped :
         {static_cast<engine::Component*>(overlay), static_cast<engine::Component*>(dim)}) {
        TutorialTemplates::Bind(tapped->gameObject()->GetComponent<engine::Button>(), step,
                                &TutorialStep20Controller::OnCircleBlendClicked);
    }
    TutorialTemplates::Bind(copy, step, &TutorialStep20Controller::OnStartBuildingButtonClicked);
    step->BindSkip(popup);
    root->gameObject()->SetActive(false);
    return step;
}

}  // namespace game
