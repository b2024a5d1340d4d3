/*
 * Covers the map with an overlay during a camera flight, then shows a drawn tooltip whose tap
 * opens the sector's unlock window. The work is split in two: ActivateEmptyBlend places everything
 * but shows only the overlay, and StartStep later reveals the tooltip, its button, the arrow and
 * the popup. StartStep calls the first part itself if the step is not active yet. The real tooltip
 * layer is hidden from StartStep until FinishStep, which runs before the unlock window is opened.
 */
#include "game/tutorial/steps/TutorialStep17Controller.h"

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

// Null entries are skipped, so callers can list references that are not set. A button still needs
// its own check at the call, because its gameObject() is read before the list gets here.
void ShowAll(std::initializer_list<engine::GameObject*> objects, bool shown) {
    for (engine::GameObject* go : objects) {
        if (go != nullptr) {
            go->SetActive(shown);
        }
    }
}

}  // namespace

void TutorialStep17Controller::ActivateEmptyBlend() {
    gameObject()->SetActive(true);
    ShowAll({arrow.Get(), fakeUnlockTooltipObject.Get(),
             unlockTooltipButton ? unlockTooltipButton->gameObject() : nullptr},
            false);
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
    const engine::Vec2 at = SectorTour::OverSector();
    if (engine::Spotlight* overlay = circleBlend.Get()) {
        // The cutout is set to {1, 1} for the flight; StartStep later gives ShowHole the small
        // Hole of {0.01, 0.01}.
        overlay->SetCutout({1.0f, 1.0f});
        overlay->rectTransform()->SetAnchoredPosition(at);
        overlay->gameObject()->SetActive(true);
    }
    // The tooltip, its button and the arrow are positioned while hidden, from the same point as
    // the overlay. StartStep then only has to switch them on.
    FakeTooltips::PlaceWith(at,
                            {fakeUnlockTooltipObject.Get(),
                             unlockTooltipButton ? unlockTooltipButton->gameObject() : nullptr});
    if (engine::GameObject* a = arrow.Get()) {
        engine::RectTransform::Of(a->transform())
            ->SetAnchoredPosition(FakeTooltips::ArrowAt(at, FakeTooltips::RoundSize));
    }
}

void TutorialStep17Controller::StartStep() {
    SetTutorialMode(true);
    // Placed by the flight's start; a start without it places the overlay now.
    if (!gameObject()->activeSelf()) {
        // Has to run before the ShowAll below, because it hides the very objects that call shows.
        ActivateEmptyBlend();
    }
    // Keeps the map's own tooltips from appearing beside the drawn one; FinishStep turns the layer
    // on again.
    FakeTooltips::SetTooltipLayerVisible(false);
    ShowAll({arrow.Get(), fakeUnlockTooltipObject.Get(),
             unlockTooltipButton ? unlockTooltipButton->gameObject() : nullptr},
            true);
    // darkerBlend stays as the flight left it: a tap then spent the darkening.
    ShowPopup(popup.Get(), "tutorial_step_16", false, true);
    SetLight(circleBlend.Get());
    ShowHole(circleBlend.Get(), Hole);
}

void TutorialStep17Controller::OnCircleBlendClicked() {
    Darken(circleBlend.Get(), darkerBlend);
}

void TutorialStep17Controller::OpenSectorUnlockWindow() {
    WindowHelpers::PlaySound("tooltip_click");
    // The step is completed and the tooltip layer is back before the unlock window opens.
    FinishStep();
    SectorTour::OpenUnlockWindow(SectorId);
}

void TutorialStep17Controller::FinishStep() {
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
    FakeTooltips::SetTooltipLayerVisible(true);
    Complete();
}

void TutorialStep17Controller::SkipTutorial() {
    ShowMapCompleteTutorialWindow();
}

TutorialStep17Controller* TutorialStep17Controller::BuildTemplate(engine::Transform* parent) {
    engine::RectTransform* root = TutorialTemplates::StepRoot(parent, "TutorialStep17");
    const engine::Vec2 anchor = FakeTooltips::Anchor;
    // OverlayY is only the template's position; ActivateEmptyBlend replaces it with the point
    // SectorTour::OverSector() returns.
    engine::Spotlight* overlay = TutorialTemplates::Overlay(
        root, "circleBlend", anchor, {0.0f, SectorTour::OverlayY}, Hole, FakeTooltips::RoundHole);
    engine::GameObject* fake = FakeTooltips::UnlockReady(root, anchor);
    engine::Button* copy =
        FakeTooltips::Copy(root, "unlockTooltipButton", anchor, FakeTooltips::RoundSize);
    engine::GameObject* arrow = FakeTooltips::UpArrow(root, anchor);
    TutorialPopup* popup =
        TutorialPopup::BuildTemplate(root, "popup", {0.5f, 0.5f}, {0.0f, -180.0f});

    auto* step = root->gameObject()->AddComponent<TutorialStep17Controller>();
    step->popup = engine::Ref<TutorialPopup>(popup);
    step->circleBlend = engine::Ref<engine::Spotlight>(overlay);
    step->arrow = engine::Ref<engine::GameObject>(arrow);
    step->fakeUnlockTooltipObject = engine::Ref<engine::GameObject>(fake);
    step->unlockTooltipButton = engine::Ref<engine::Button>(copy);
    TutorialTemplates::Bind(overlay->gameObject()->GetComponent<engine::Button>(), step,
                            &TutorialStep17Controller::OnCircleBlendClicked);
    TutorialTemplates::Bind(copy, step, &TutorialStep17Controller::OpenSectorUnlockWindow);
    step->BindSkip(popup);
    root->gameObject()->SetActive(false);
    return step;
}

}  // namespace game
