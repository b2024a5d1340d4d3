/*
 * Leads the player on the map from a drawn tooltip to a sector's upgrade window. StartStep hides
 * the real tooltip layer, shows the overlay, places everything over the sector and starts a
 * routine that waits before revealing the tooltip, its button copy, the arrow and the popup. A tap
 * on the overlay goes to Darken. A tap on the copy brings the tooltip layer back, completes the
 * step and opens the window for SectorId.
 */
#include "game/tutorial/steps/TutorialStep5Controller.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/TutorialTemplates.h"
#include "game/tutorial/steps/FakeTooltips.h"

#include <cmath>

namespace game {

// The distance is about 1085.7, which gives 1085.7 / 2000 x 1.5, or roughly 0.81 seconds.
double TutorialStep5Controller::StartDelayTime() {
    return std::sqrt(810.0 * 810.0 + 723.0 * 723.0) / 2000.0 * 1.5;
}

void TutorialStep5Controller::StartStep() {
    SetTutorialMode(true);
    gameObject()->SetActive(true);
    FakeTooltips::SetTooltipLayerVisible(false);
    // These stay hidden until StartStepWithDelay has waited. The button is held as a component, so
    // its Ref is tested before its object is asked for; unset entries become null and are skipped.
    for (engine::GameObject* go :
         {upgradeReadyTooltipButton ? upgradeReadyTooltipButton->gameObject() : nullptr,
          arrow.Get(), fakeUpgradeReadyTooltipObject.Get()}) {
        if (go != nullptr) {
            go->SetActive(false);
        }
    }
    if (engine::Spotlight* overlay = circleBlend.Get()) {
        overlay->SetCutout({1.0f, 1.0f});
        overlay->gameObject()->SetActive(true);
    }
    PlaceAtTheSector();
    StartRoutine(StartStepWithDelay());
}

// One point from SectorTour drives the whole layout: the overlay, the drawn tooltip and the copy
// share it, and the arrow's place is worked out from it and RoundSize. The overlay position from
// BuildTemplate is therefore replaced at each start.
void TutorialStep5Controller::PlaceAtTheSector() {
    const engine::Vec2 at = SectorTour::OverSector();
    if (engine::Spotlight* overlay = circleBlend.Get()) {
        overlay->rectTransform()->SetAnchoredPosition(at);
    }
    FakeTooltips::PlaceWith(
        at, {fakeUpgradeReadyTooltipObject.Get(),
             upgradeReadyTooltipButton ? upgradeReadyTooltipButton->gameObject() : nullptr});
    if (engine::GameObject* a = arrow.Get()) {
        engine::RectTransform::Of(a->transform())
            ->SetAnchoredPosition(FakeTooltips::ArrowAt(at, FakeTooltips::RoundSize));
    }
}

// Reveals the same three objects StartStep hid, then the popup and the hole, so the player sees
// nothing to tap on the sector before the wait is over.
engine::Routine TutorialStep5Controller::StartStepWithDelay() {
    co_await engine::Wait(StartDelayTime());
    for (engine::GameObject* go :
         {upgradeReadyTooltipButton ? upgradeReadyTooltipButton->gameObject() : nullptr,
          arrow.Get(), fakeUpgradeReadyTooltipObject.Get()}) {
        if (go != nullptr) {
            go->SetActive(true);
        }
    }
    ShowPopup(popup.Get(), "tutorial_step_5a", false);
    SetLight(circleBlend.Get());
    ShowHole(circleBlend.Get(), Hole);
}

void TutorialStep5Controller::OnCircleBlendClicked() {
    Darken(circleBlend.Get(), darkerBlend);
}

void TutorialStep5Controller::OnUpgradeReadyTooltipClicked() {
    // Undoes the hiding done in StartStep; without it the real tooltips would stay hidden after
    // this tap.
    FakeTooltips::SetTooltipLayerVisible(true);
    Complete();
    SectorTour::OpenUpgradeWindow(SectorId);
}

void TutorialStep5Controller::SkipTutorial() {
    ShowMapCompleteTutorialWindow();
}

TutorialStep5Controller* TutorialStep5Controller::BuildTemplate(engine::Transform* parent) {
    engine::RectTransform* root = TutorialTemplates::StepRoot(parent, "TutorialStep5");
    const engine::Vec2 anchor = FakeTooltips::Anchor;
    engine::Spotlight* overlay = TutorialTemplates::Overlay(
        root, "circleBlend", anchor, {0.0f, OverlayY}, Hole, FakeTooltips::RoundHole);
    engine::GameObject* fake = FakeTooltips::UpgradeReady(root, anchor);
    engine::Button* copy =
        FakeTooltips::Copy(root, "upgradeReadyTooltipButton", anchor, FakeTooltips::RoundSize);
    engine::GameObject* arrow = FakeTooltips::UpArrow(root, anchor);
    TutorialPopup* popup =
        TutorialPopup::BuildTemplate(root, "popup", {0.5f, 0.5f}, {0.0f, -180.0f});

    auto* step = root->gameObject()->AddComponent<TutorialStep5Controller>();
    step->popup = engine::Ref<TutorialPopup>(popup);
    step->circleBlend = engine::Ref<engine::Spotlight>(overlay);
    step->arrow = engine::Ref<engine::GameObject>(arrow);
    step->fakeUpgradeReadyTooltipObject = engine::Ref<engine::GameObject>(fake);
    step->upgradeReadyTooltipButton = engine::Ref<engine::Button>(copy);
    TutorialTemplates::Bind(overlay->gameObject()->GetComponent<engine::Button>(), step,
                            &TutorialStep5Controller::OnCircleBlendClicked);
    TutorialTemplates::Bind(copy, step, &TutorialStep5Controller::OnUpgradeReadyTooltipClicked);
    step->BindSkip(popup);
    root->gameObject()->SetActive(false);
    return step;
}

}  // namespace game
