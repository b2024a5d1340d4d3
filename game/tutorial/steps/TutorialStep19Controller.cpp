/*
 * Explains a sector in two parts on the map, then opens its upgrade window. StartStep shows the
 * first overlay and popup with the drawn tooltip, which cannot be tapped yet. A tap on the overlay
 * closes that part and begins the second, which adds the arrow and the tappable button. The field
 * currentStep tells the shared overlay handler which part is running. The real tooltip layer stays
 * hidden across both parts, and the step is completed only in FinishStep2, before the upgrade
 * window opens.
 */
#include "game/tutorial/steps/TutorialStep19Controller.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/TutorialTemplates.h"
#include "game/tutorial/steps/FakeTooltips.h"
#include "game/tutorial/steps/SectorTour.h"
#include "game/ui/WindowHelpers.h"

namespace game {
namespace {

void Show(engine::GameObject* go, bool shown) {
    if (go != nullptr) {
        go->SetActive(shown);
    }
}

// Turns a component that may be null into an object that may be null, which Show and PlaceWith's
// list can be given without a check at each call.
engine::GameObject* ObjectOf(engine::Component* c) {
    return c != nullptr ? c->gameObject() : nullptr;
}

}  // namespace

void TutorialStep19Controller::StartStep() {
    SetTutorialMode(true);
    gameObject()->SetActive(true);
    FakeTooltips::SetTooltipLayerVisible(false);
    currentStep = 1;
    // Everything of the second part is switched off first, so the start does not depend on how
    // these objects were left.
    Show(ObjectOf(circleBlend2.Get()), false);
    Show(ObjectOf(upgradeReadyTooltipButton.Get()), false);
    Show(arrow.Get(), false);
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
    // One point places both overlays, the drawn tooltip, its button and the arrow, which keeps
    // them together over the sector.
    const engine::Vec2 at = SectorTour::OverSector();
    engine::Spotlight* overlay = circleBlend.Get();
    if (overlay != nullptr) {
        overlay->rectTransform()->SetAnchoredPosition(at);
        overlay->gameObject()->SetActive(true);
    }
    if (engine::Spotlight* second = circleBlend2.Get()) {
        second->rectTransform()->SetAnchoredPosition(at);
    }
    // The sector's tooltip is drawn from the first part on; only the second
    // part lets it be tapped.
    FakeTooltips::PlaceWith(
        at, {fakeUpgradeReadyTooltipObject.Get(), ObjectOf(upgradeReadyTooltipButton.Get())});
    if (engine::GameObject* a = arrow.Get()) {
        engine::RectTransform::Of(a->transform())
            ->SetAnchoredPosition(FakeTooltips::ArrowAt(at, FakeTooltips::RoundSize));
    }
    Show(fakeUpgradeReadyTooltipObject.Get(), true);
    // The popups run against their numbers: popup2 belongs to the first part and popup to the
    // second.
    ShowPopup(popup2.Get(), "tutorial_step_18a", true);
    // The first part is dark from the beginning. The second starts with SetLight and leaves the
    // darkening to a tap.
    SetDark(overlay);
    ShowHole(overlay, Hole);
}

void TutorialStep19Controller::OnCircleBlendClicked() {
    // The first tap finds 1, closes part one and sets currentStep to 2 through StartStep2. The
    // next tap finds 2 and darkens the second overlay. Before StartStep has set a part, neither
    // branch need apply.
    if (currentStep == 1) {
        FinishStep();
        StartStep2();
    } else if (currentStep == 2) {
        Darken(circleBlend2.Get(), darkerBlend);
    }
}

// Ends the first part only: the tooltip layer stays hidden and Complete is left to FinishStep2.
void TutorialStep19Controller::FinishStep() {
    if (TutorialPopup* p = popup2.Get()) {
        p->Hide();
    }
    Show(ObjectOf(circleBlend.Get()), false);
}

void TutorialStep19Controller::StartStep2() {
    currentStep = 2;
    engine::Spotlight* overlay = circleBlend2.Get();
    if (overlay != nullptr) {
        overlay->rectTransform()->SetAnchoredPosition(SectorTour::OverSector());
        overlay->gameObject()->SetActive(true);
    }
    Show(arrow.Get(), true);
    Show(ObjectOf(upgradeReadyTooltipButton.Get()), true);
    ShowPopup(popup.Get(), "tutorial_step_18b", false);
    SetLight(overlay);
    ShowHole(overlay, Hole2);
}

void TutorialStep19Controller::OnUpgradeReadyTooltipClicked() {
    // The button counts only in the second part, so a call during the first cannot complete the
    // step early.
    if (currentStep != 2) {
        return;
    }
    WindowHelpers::PlaySound("tooltip_click");
    FinishStep2();
    SectorTour::OpenUpgradeWindow(SectorId);
}

void TutorialStep19Controller::FinishStep2() {
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
    // Undoes the hiding done in StartStep, two parts earlier in the flow, and then completes the
    // step as a whole.
    FakeTooltips::SetTooltipLayerVisible(true);
    Complete();
}

void TutorialStep19Controller::SkipTutorial() {
    ShowMapCompleteTutorialWindow();
}

TutorialStep19Controller* TutorialStep19Controller::BuildTemplate(engine::Transform* parent) {
    engine::RectTransform* root = TutorialTemplates::StepRoot(parent, "TutorialStep19");
    const engine::Vec2 anchor = FakeTooltips::Anchor;
    const engine::Vec2 at{0.0f, SectorTour::OverlayY};
    // The first part frames the sector around its tooltip, the second the tooltip.
    engine::Spotlight* overlay =
        TutorialTemplates::Overlay(root, "circleBlend", anchor, at, Hole, {480.0f, 420.0f});
    // Same anchor and position as the first overlay, but sized to the round tooltip instead of 480
    // by 420, so the focus narrows from the sector to its tooltip.
    engine::Spotlight* overlay2 = TutorialTemplates::Overlay(root, "circleBlend2", anchor, at,
                                                             Hole2, FakeTooltips::RoundHole);
    engine::GameObject* fake = FakeTooltips::UpgradeReady(root, anchor);
    engine::Button* copy =
        FakeTooltips::Copy(root, "upgradeReadyTooltipButton", anchor, FakeTooltips::RoundSize);
    engine::GameObject* arrow = FakeTooltips::UpArrow(root, anchor);
    TutorialPopup* popup =
        TutorialPopup::BuildTemplate(root, "popup", {0.5f, 0.5f}, {0.0f, -180.0f});
    TutorialPopup* popup2 =
        TutorialPopup::BuildTemplate(root, "popup2", {0.5f, 0.5f}, {0.0f, -180.0f});

    auto* step = root->gameObject()->AddComponent<TutorialStep19Controller>();
    step->popup = engine::Ref<TutorialPopup>(popup);
    step->popup2 = engine::Ref<TutorialPopup>(popup2);
    step->circleBlend = engine::Ref<engine::Spotlight>(overlay);
    step->circleBlend2 = engine::Ref<engine::Spotlight>(overlay2);
    step->arrow = engine::Ref<engine::GameObject>(arrow);
    step->fakeUpgradeReadyTooltipObject = engine::Ref<engine::GameObject>(fake);
    step->upgradeReadyTooltipButton = engine::Ref<engine::Button>(copy);
    // Both overlays call one handler, which is why it has to look at currentStep.
    for (engine::Spotlight* o : {overlay, overlay2}) {
        TutorialTemplates::Bind(o->gameObject()->GetComponent<engine::Button>(), step,
                                &TutorialStep19Controller::OnCircleBlendClicked);
    }
    TutorialTemplates::Bind(copy, step, &TutorialStep19Controller::OnUpgradeReadyTooltipClicked);
    // Each part shows its own popup, so skipping has to be bound to both of them.
    step->BindSkip(popup);
    step->BindSkip(popup2);
    root->gameObject()->SetActive(false);
    return step;
}

}  // namespace game
