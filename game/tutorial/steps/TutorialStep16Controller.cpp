/*
 * Replaces the top bar's close button with a copy, so that closing the list also completes the
 * step and sends the camera to the next sector. StartStep places the copy from the real button,
 * then hides the real one and shows the popup. CloseChangingWindow completes the step, removes the
 * window, raises step 17's overlay and requests the flight, whose end calls OnAnimationComplete to
 * start step 17. The flag realCloseHidden_ links the start with the two ways out: the close clears
 * it, while FinishAfterSkip uses it to decide whether the bar's button must come back.
 */
#include "game/tutorial/steps/TutorialStep16Controller.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "game/core/GameManager.h"
#include "game/map/MapController.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/TargetCopy.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/TutorialTemplates.h"
#include "game/tutorial/steps/TutorialStep17Controller.h"
#include "game/ui/TopPanelController.h"
#include "game/ui/UIController.h"
#include "game/ui/WindowHelpers.h"
#include "game/ui/WindowManager.h"

namespace game {
namespace {

// Follows the UI controller to its top panel and on to the close object. A gap anywhere in that
// chain gives null, which StartStep passes on to TargetCopy::Stand as it is.
engine::GameObject* RealCloseButton() {
    UIController* ui = GameManager::UIController.Get();
    TopPanelController* bar = ui != nullptr ? ui->topPanelController.Get() : nullptr;
    return bar != nullptr ? bar->closeObject.Get() : nullptr;
}

}  // namespace

void TutorialStep16Controller::StartStep() {
    SetTutorialMode(true);
    gameObject()->SetActive(true);
    engine::Spotlight* overlay = circleBlend.Get();
    if (engine::Button* copy = closeChangingWindowButton.Get()) {
        // The copy takes its place from the real button first; ShowRealCloseButton(false) hides
        // that button only further down.
        TargetCopy::Stand(copy->gameObject(), RealCloseButton(),
                          overlay != nullptr ? overlay->rectTransform() : nullptr, nullptr, Hole);
        copy->gameObject()->SetActive(true);
    }
    if (overlay != nullptr) {
        overlay->gameObject()->SetActive(true);
    }
    ShowRealCloseButton(false);
    ShowPopup(popup.Get(), "tutorial_step_15", false, true);
    SetLight(overlay);
    ShowHole(overlay, Hole);
}

void TutorialStep16Controller::ShowRealCloseButton(bool shown) {
    // Every show of the list sets the bar up again: each start hides it anew.
    realCloseHidden_ = !shown;
    // The first argument is false whether hiding or showing; only the second follows `shown`. The
    // flag above is set even when there is no UI controller.
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->SetTopPanelButtonsVisibility(false, shown);
    }
}

void TutorialStep16Controller::OnCircleBlendClicked() {
    Darken(circleBlend.Get(), darkerBlend);
}

void TutorialStep16Controller::CloseChangingWindow() {
    WindowHelpers::PlaySound("button_close");
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
    // The list's hide puts the bar back as the map has it.
    realCloseHidden_ = false;
    // OnAnimationComplete starts step 17 only if step 16 counts as completed, so this has to come
    // before the flight is requested.
    Complete();
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        windows->RemoveWindow();
    }
    NewTutorialManager* tutorial = Tutorial();
    if (tutorial != nullptr && tutorial->Step17) {
        // Raised before the camera moves, so that the overlay is already there to take taps during
        // the flight.
        tutorial->Step17->ActivateEmptyBlend();
    }
    MapController* map = GameManager::MapController.Get();
    if (map == nullptr) {
        GameManager::LogEmptySlot("MapController", "GoToSectorWithAnimation");
        return;
    }
    // The lambda captures nothing and calls a static method, so the callback does not depend on
    // this step, whose window has just been removed.
    map->GoToSectorWithAnimation(NextSectorId, [] { OnAnimationComplete(); });
}

void TutorialStep16Controller::OnAnimationComplete() {
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    // Both steps must exist, step 16 must be completed and step 17 must not be. If step 17 is
    // already completed when the camera arrives, for example, nothing starts.
    if (tutorial != nullptr && tutorial->Step16 && tutorial->IsTutorialCompleted("step16") &&
        tutorial->Step17 && !tutorial->IsTutorialCompleted("step17")) {
        tutorial->Step17->StartStep();
    }
}

void TutorialStep16Controller::FinishAfterSkip() {
    // The list stays open: its close button is the bar's again.
    if (realCloseHidden_ && gameObject()->activeInHierarchy()) {
        ShowRealCloseButton(true);
    }
    realCloseHidden_ = false;
}

void TutorialStep16Controller::SkipTutorial() {
    ShowMapCompleteTutorialWindow();
}

TutorialStep16Controller* TutorialStep16Controller::BuildTemplate(engine::Transform* windowRoot) {
    engine::RectTransform* root = TutorialTemplates::StepRoot(windowRoot, "TutorialStep16");
    // Clear, under the overlay: the list's rows stay untouchable while the
    // tour points past them.
    engine::Image* guard = TutorialTemplates::Picture(root, "listGuard", "", {0.5f, 0.5f}, {}, {});
    guard->rectTransform()->StretchToParent();
    guard->SetColor(engine::Color::Clear());
    // The image has no visible colour; being a raycast target is what makes it catch the taps
    // meant for the rows.
    guard->raycastTarget = true;
    // The bar's close button in the upper right corner; the copy moves onto it.
    const engine::Vec2 corner{1.0f, 1.0f};
    // Measured from the upper right corner, so negative values go left and down. A centred copy of
    // 90 by 90 then covers 25 to 115 from the right edge and 15 to 105 from the top.
    const engine::Vec2 closeAt{-70.0f, -60.0f};
    engine::Spotlight* overlay =
        TutorialTemplates::Overlay(root, "circleBlend", corner, closeAt, Hole, {110.0f, 110.0f});
    engine::Button* copy = TutorialTemplates::Copy(root, "closeChangingWindowButton", "", corner,
                                                   closeAt, {90.0f, 90.0f});
    TutorialPopup* popup = TutorialPopup::BuildTemplate(root, "popup", {0.5f, 0.5f}, {0.0f, 0.0f});

    auto* step = root->gameObject()->AddComponent<TutorialStep16Controller>();
    step->popup = engine::Ref<TutorialPopup>(popup);
    step->circleBlend = engine::Ref<engine::Spotlight>(overlay);
    step->closeChangingWindowButton = engine::Ref<engine::Button>(copy);
    TutorialTemplates::Bind(overlay->gameObject()->GetComponent<engine::Button>(), step,
                            &TutorialStep16Controller::OnCircleBlendClicked);
    TutorialTemplates::Bind(copy, step, &TutorialStep16Controller::CloseChangingWindow);
    step->BindSkip(popup);
    root->gameObject()->SetActive(false);
    return step;
}

}  // namespace game
