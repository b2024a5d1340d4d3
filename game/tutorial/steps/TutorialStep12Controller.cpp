/*
 * Runs a step in two phases inside a window that is still opening. StartPreStep covers the window
 * with a plain dim and keeps the overlay, the copy and the popup hidden. StartStep then swaps the
 * dim for the holed overlay and stands a copy of the explore button over the real one. A tap on
 * the copy completes the step and passes the action on to the window as ExploreLocation.
 */
#include "game/tutorial/steps/TutorialStep12Controller.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "game/map/building/UnlockBuildingUpgradeSectorWindow.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/TargetCopy.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/TutorialTemplates.h"

namespace game {

UnlockBuildingUpgradeSectorWindow* TutorialStep12Controller::Window() const {
    return gameObject()->GetComponentInParent<UnlockBuildingUpgradeSectorWindow>();
}

void TutorialStep12Controller::StartPreStep() {
    // The root has to be active for the dim to be seen, so the other children are hidden one by
    // one. Tutorial mode is not switched on here; that waits for StartStep.
    gameObject()->SetActive(true);
    if (engine::Spotlight* overlay = circleBlend.Get()) {
        overlay->gameObject()->SetActive(false);
    }
    if (engine::Button* copy = gotoPortWindowButton.Get()) {
        copy->gameObject()->SetActive(false);
    }
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
    if (engine::Image* dim = fakeBlend.Get()) {
        // The dim takes its alpha from the tutorial manager's fill constant rather than a number
        // of its own, so it follows any change made there.
        dim->SetAlpha(NewTutorialManager::FirstShapeFillColorAlpha);
        dim->gameObject()->SetActive(true);
    }
}

void TutorialStep12Controller::StartStep() {
    SetTutorialMode(true);
    gameObject()->SetActive(true);
    // The dim goes before the overlay comes, or the two would darken the window twice over.
    // StartStep does not rely on StartPreStep having run: it activates the root itself.
    if (engine::Image* dim = fakeBlend.Get()) {
        dim->gameObject()->SetActive(false);
    }
    engine::Spotlight* overlay = circleBlend.Get();
    // The real button is found by its path below the step's parent, not through a field of the
    // window, so renaming Panel or ExploreButton breaks the lookup. The result is then null and
    // the copy is still shown.
    engine::GameObject* explore =
        gameObject()->parentObject() != nullptr
            ? gameObject()->parentObject()->FindChild("Panel/ExploreButton")
            : nullptr;
    if (engine::Button* copy = gotoPortWindowButton.Get()) {
        TargetCopy::Stand(copy->gameObject(), explore,
                          overlay != nullptr ? overlay->rectTransform() : nullptr, nullptr, Hole);
        copy->gameObject()->SetActive(true);
    }
    // The text key does not follow the step's id: this step uses 12a, and the next one, step13,
    // uses 12b.
    ShowPopup(popup.Get(), "tutorial_step_12a", false);
    SetLight(overlay);
    ShowHole(overlay, Hole);
}

void TutorialStep12Controller::OnCircleBlendClicked() {
    // The dim of the opening window is no miss: the step has not begun.
    if (circleBlend && circleBlend->gameObject()->activeSelf()) {
        Darken(circleBlend.Get(), darkerBlend);
    }
}

void TutorialStep12Controller::OnGotoPortButtonClicked() {
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
    // Window searches the parents of this object, so it is called before Complete, which ends the
    // step. ExploreLocation comes last and finds the step already done.
    UnlockBuildingUpgradeSectorWindow* window = Window();
    Complete();
    if (window != nullptr) {
        window->ExploreLocation();
    }
}

void TutorialStep12Controller::SkipTutorial() {
    ShowMapCompleteTutorialWindow();
}

TutorialStep12Controller* TutorialStep12Controller::BuildTemplate(engine::Transform* windowRoot,
                                                                  engine::Vec2 exploreAt) {
    engine::RectTransform* root = TutorialTemplates::StepRoot(windowRoot, "TutorialStep12");
    const engine::Vec2 centre{0.5f, 0.5f};
    engine::Image* dim = TutorialTemplates::Dim(root, "fakeBlend");
    // The overlay and the copy share one anchor and position, and the overlay is 200 units wider
    // and 58 taller than the copy. StartStep later aligns them with the real button.
    engine::Spotlight* overlay =
        TutorialTemplates::Overlay(root, "circleBlend", centre, exploreAt, Hole, {600.0f, 170.0f});
    engine::Button* copy = TutorialTemplates::Copy(root, "gotoPortWindowButton", "button_green",
                                                   centre, exploreAt, {400.0f, 112.0f});
    // Over the port's picture; its name and the line about it stay readable.
    TutorialPopup* popup = TutorialPopup::BuildTemplate(root, "popup", centre, {0.0f, 150.0f});

    auto* step = root->gameObject()->AddComponent<TutorialStep12Controller>();
    step->popup = engine::Ref<TutorialPopup>(popup);
    step->circleBlend = engine::Ref<engine::Spotlight>(overlay);
    step->gotoPortWindowButton = engine::Ref<engine::Button>(copy);
    step->fakeBlend = engine::Ref<engine::Image>(dim);
    TutorialTemplates::Bind(overlay->gameObject()->GetComponent<engine::Button>(), step,
                            &TutorialStep12Controller::OnCircleBlendClicked);
    TutorialTemplates::Bind(copy, step, &TutorialStep12Controller::OnGotoPortButtonClicked);
    step->BindSkip(popup);
    root->gameObject()->SetActive(false);
    return step;
}

}  // namespace game
