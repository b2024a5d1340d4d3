/*
 * Runs a tutorial step in two halves: a tap on a copy of the port button starts the flight to the
 * port, then a tap on a copy of the port's unlock tooltip opens the unlock window. StartStep sets
 * up the first half, and the callback given to GoToPort starts the second through StartStep2.
 * currentStep tells the halves apart, and the tap handlers check it before they act. The town's
 * tooltip layer is hidden from StartStep until FinishStep2 shows it again and completes the step.
 * BuildTemplate creates the parts and binds their taps.
 */
#include "game/tutorial/steps/TutorialStep10Controller.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "game/core/GameManager.h"
#include "game/map/tooltips/TooltipController.h"
#include "game/map/tooltips/UnlockTooltip.h"
#include "game/tutorial/TargetCopy.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/TutorialTemplates.h"
#include "game/tutorial/steps/FakeTooltips.h"
#include "game/tutorial/steps/SectorTour.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"

namespace game {
namespace {

// Accepts null, so a part whose Ref is empty can be passed straight in.
void Show(engine::GameObject* go, bool shown) {
    if (go != nullptr) {
        go->SetActive(shown);
    }
}

engine::GameObject* ObjectOf(engine::Component* c) {
    return c != nullptr ? c->gameObject() : nullptr;
}

engine::RectTransform* RectOf(engine::Component* c) {
    return c != nullptr ? engine::RectTransform::Of(c->transform()) : nullptr;
}

}  // namespace

// Setting currentStep to 1 and hiding the second half's overlay, copy and popup lets the step
// begin from the same state even if an earlier run had reached the second half.
void TutorialStep10Controller::StartStep() {
    SetTutorialMode(true);
    gameObject()->SetActive(true);
    currentStep = 1;
    FakeTooltips::SetTooltipLayerVisible(false);
    Show(ObjectOf(circleBlend2.Get()), false);
    Show(ObjectOf(unlockTooltipButton.Get()), false);
    if (TutorialPopup* p = popup2.Get()) {
        p->Hide();
    }
    engine::Spotlight* overlay = circleBlend.Get();
    engine::GameObject* a = arrow.Get();
    if (engine::Button* copy = gotoPortButton.Get()) {
        // The real button is looked up through its Ref at each start, so the copy is stood against
        // the button as it is now and not as it was when the template was built.
        TargetCopy::Stand(copy->gameObject(), realGoToPortButton.Get(), RectOf(overlay),
                          a != nullptr ? engine::RectTransform::Of(a->transform()) : nullptr, Hole);
        copy->gameObject()->SetActive(true);
    }
    Show(a, true);
    ShowPopup(popup.Get(), "tutorial_step_9", false);
    SetLight(overlay);
    ShowHole(overlay, Hole);
}

// Both overlays are bound to this handler. Each half passes its own overlay and its own flag, and
// before the first start, with currentStep at 0, a tap does nothing.
void TutorialStep10Controller::OnCircleBlendClicked() {
    if (currentStep == 1) {
        Darken(circleBlend.Get(), darkerBlend);
    } else if (currentStep == 2) {
        Darken(circleBlend2.Get(), darkerBlend2);
    }
}

void TutorialStep10Controller::OnGoToPortButtonClicked() {
    if (currentStep != 1) {
        return;
    }
    WindowHelpers::PlaySound("button_click");
    // The first half's popup, arrow and copy are put away before the flight is requested, so the
    // copy cannot be tapped again on the way.
    FinishStep();
    UIController* ui = GameManager::UIController.Get();
    if (ui == nullptr) {
        GameManager::LogEmptySlot("UIController", "GoToPort");
        return;
    }
    // The flight's callback may run after this controller is gone, so it holds a Ref and not the
    // bare pointer.
    engine::Ref<TutorialStep10Controller> self(this);
    ui->GoToPort([self] {
        if (TutorialStep10Controller* step = self.Get()) {
            step->StartStep2();
        }
    });
}

// Ends only the first half. currentStep stays 1, which StartStep2 needs in order to go on.
void TutorialStep10Controller::FinishStep() {
    // The overlay stays, clear, so that nothing is tapped during the flight.
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
    Show(arrow.Get(), false);
    Show(ObjectOf(gotoPortButton.Get()), false);
    if (engine::Spotlight* overlay = circleBlend.Get()) {
        overlay->SetOutlineAlpha(0.0f);
        overlay->SetFillAlpha(0.0f);
        overlay->SetCutout({1.0f, 1.0f});
    }
}

// Runs only from the first half and while the step's object is active, so a repeated callback or
// one that comes after the step was switched off changes nothing.
void TutorialStep10Controller::StartStep2() {
    if (currentStep != 1 || !gameObject()->activeSelf()) {
        return;
    }
    currentStep = 2;
    Show(ObjectOf(circleBlend.Get()), false);
    engine::Spotlight* overlay = circleBlend2.Get();
    if (overlay != nullptr) {
        // The overlay is put at its own place before Stand receives it below, so a position left
        // from an earlier run does not carry over.
        overlay->rectTransform()->SetAnchoredPosition(SecondOverlayAt);
    }
    // The copy stands over the port's own tooltip, wherever the flight left it.
    const TooltipController* tooltips = GameManager::TooltipController.Get();
    // The real tooltip is looked up only now, after the flight; it may be null, and the copy is
    // activated either way.
    const UnlockTooltip* real =
        tooltips != nullptr ? tooltips->GetUnlockTooltip(SectorId) : nullptr;
    if (engine::Button* copy = unlockTooltipButton.Get()) {
        TargetCopy::Stand(copy->gameObject(), real != nullptr ? real->gameObject() : nullptr,
                          RectOf(overlay), nullptr, Hole);
        copy->gameObject()->SetActive(true);
    }
    ShowPopup(popup2.Get(), "tutorial_step_10", false);
    SetLight(overlay);
    ShowHole(overlay, Hole);
}

// The step is completed and the tooltip layer is back before the unlock window opens.
// OpenUnlockWindow then sets the global ids to the player's map and "sector_3".
void TutorialStep10Controller::OnUnlockTooltipClicked() {
    if (currentStep != 2) {
        return;
    }
    WindowHelpers::PlaySound("tooltip_click");
    FinishStep2();
    SectorTour::OpenUnlockWindow(SectorId);
}

void TutorialStep10Controller::FinishStep2() {
    if (TutorialPopup* p = popup2.Get()) {
        p->Hide();
    }
    // Pairs with the hiding in StartStep; without it the town's tooltips would stay hidden after
    // the step.
    FakeTooltips::SetTooltipLayerVisible(true);
    Complete();
}

void TutorialStep10Controller::SkipTutorial() {
    ShowMapCompleteTutorialWindow();
}

// Builds the whole step under one root, keeps Refs to its parts in the controller and leaves the
// root inactive for StartStep to activate. The real port button is not made here, only remembered.
TutorialStep10Controller* TutorialStep10Controller::BuildTemplate(
    engine::Transform* parent, engine::GameObject* realGoToPort) {
    engine::RectTransform* root = TutorialTemplates::StepRoot(parent, "TutorialStep10");
    // The port button in the bottom-left corner; the copy moves over it.
    const engine::Vec2 corner{0.0f, 0.0f};
    const engine::Vec2 portAt{113.0f, 113.0f};
    // The overlay and the copy share one centre. With the hole at 0.01 of the overlay, a target of
    // 225 goes with a side of 225 / 0.01 = 22500.
    engine::Spotlight* overlay =
        TutorialTemplates::Overlay(root, "circleBlend", corner, portAt, Hole, {225.0f, 225.0f});
    engine::Button* portCopy = TutorialTemplates::Copy(root, "gotoPortButton", "hud_round_blue",
                                                       corner, portAt, {150.0f, 150.0f});
    // The copy's top edge is at 113 + 75 = 188, so the arrow's centre at 270 stands 82 above it.
    engine::GameObject* arrow = TutorialTemplates::Arrow(root, "arrow", corner, {113.0f, 270.0f});
    TutorialPopup* popup =
        TutorialPopup::BuildTemplate(root, "popup", {0.5f, 0.0f}, {120.0f, 420.0f});
    const engine::Vec2 centre{0.5f, 0.5f};
    engine::Spotlight* overlay2 = TutorialTemplates::Overlay(
        root, "circleBlend2", centre, SecondOverlayAt, Hole, {150.0f, 150.0f});
    engine::Button* tooltipCopy = TutorialTemplates::Copy(root, "unlockTooltipButton", "", centre,
                                                          SecondOverlayAt, {100.0f, 100.0f});
    TutorialPopup* popup2 =
        TutorialPopup::BuildTemplate(root, "popup2", {0.5f, 0.0f}, {0.0f, 260.0f});

    auto* step = root->gameObject()->AddComponent<TutorialStep10Controller>();
    step->popup = engine::Ref<TutorialPopup>(popup);
    step->circleBlend = engine::Ref<engine::Spotlight>(overlay);
    step->arrow = engine::Ref<engine::GameObject>(arrow);
    step->gotoPortButton = engine::Ref<engine::Button>(portCopy);
    step->circleBlend2 = engine::Ref<engine::Spotlight>(overlay2);
    step->popup2 = engine::Ref<TutorialPopup>(popup2);
    step->unlockTooltipButton = engine::Ref<engine::Button>(tooltipCopy);
    step->realGoToPortButton = engine::Ref<engine::GameObject>(realGoToPort);
    // Each overlay's object carries a Button that takes its taps. Bind holds the step by Ref, so a
    // tap after the step is destroyed does nothing.
    for (engine::Spotlight* o : {overlay, overlay2}) {
        TutorialTemplates::Bind(o->gameObject()->GetComponent<engine::Button>(), step,
                                &TutorialStep10Controller::OnCircleBlendClicked);
    }
    TutorialTemplates::Bind(portCopy, step, &TutorialStep10Controller::OnGoToPortButtonClicked);
    TutorialTemplates::Bind(tooltipCopy, step, &TutorialStep10Controller::OnUnlockTooltipClicked);
    // Both popups need the binding, as each half of the step shows its own.
    step->BindSkip(popup);
    step->BindSkip(popup2);
    root->gameObject()->SetActive(false);
    return step;
}

}  // namespace game
