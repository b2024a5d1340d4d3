/*
 * Gives tutorial steps their shared behaviour: overlay brightness, delayed holes, popup display
 * and the closing bookkeeping. StartOverExploreButton shows the usual sequence: tutorial mode on,
 * step active, popup shown, overlay alphas set, hole scheduled; Complete later ends the mode,
 * reports the id and deactivates the step. Brightness runs through one tween per overlay and holes
 * through one timer per overlay, kept in holes_, so a new look has to cancel the old one first.
 * Managers come from GameManager slots that may be empty, which is logged and otherwise tolerated.
 */
#include "game/tutorial/TutorialStepController.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOUIController.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/TargetCopy.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/ui/UIController.h"

#include <algorithm>

namespace game {

namespace {

using M = NewTutorialManager;

// One tween per overlay alpha: a new fade replaces the running one.
void TweenAlphas(engine::Spotlight* overlay, float outlineFrom, float outlineTo, float fillFrom,
                 float fillTo) {
    // The starting values are written at once, so the overlay does not keep its old alphas until
    // the tween's first step. One tween from 0 to 1 drives both: in a fade from light to dark, t =
    // 0.5 gives an outline of 49.5/255 and a fill of 124/255.
    engine::Tweens::Kill(overlay);
    overlay->SetOutlineAlpha(outlineFrom);
    overlay->SetFillAlpha(fillFrom);
    engine::Ref<engine::Spotlight> ref(overlay);
    engine::Tweens::Value(overlay, 0.0f, 1.0f, M::TutorialBackgroundAnimationTime,
                          [ref, outlineFrom, outlineTo, fillFrom, fillTo](float t) {
                              if (engine::Spotlight* s = ref.Get()) {
                                  s->SetOutlineAlpha(engine::Lerp(outlineFrom, outlineTo, t));
                                  s->SetFillAlpha(engine::Lerp(fillFrom, fillTo, t));
                              }
                          });
}

}  // namespace

void TutorialStepController::SetLight(engine::Spotlight* overlay) {
    if (overlay != nullptr) {
        // A fade still running would overwrite the values set below on its next step.
        engine::Tweens::Kill(overlay);
        overlay->SetOutlineAlpha(M::FirstShapeOutlineColorAlpha);
        overlay->SetFillAlpha(M::FirstShapeFillColorAlpha);
    }
}

void TutorialStepController::SetDark(engine::Spotlight* overlay) {
    if (overlay != nullptr) {
        engine::Tweens::Kill(overlay);
        overlay->SetOutlineAlpha(M::SecondShapeOutlineColorAlpha);
        overlay->SetFillAlpha(M::SecondShapeFillColorAlpha);
    }
}

void TutorialStepController::OnEnable() {
    if (fitsParent && !fitted_) {
        // Marked before the lookup, so the fit is tried once even without a RectTransform, and
        // later activations keep any rectangle set since.
        fitted_ = true;
        if (auto* rt = engine::RectTransform::Of(transform())) {
            rt->StretchToParent();
        }
    }
}

NewTutorialManager* TutorialStepController::Tutorial() {
    return GameManager::NewTutorialManager.Get();
}

void TutorialStepController::SetTutorialMode(bool on) {
    if (NewTutorialManager* tutorial = Tutorial()) {
        tutorial->InTutorialMode = on;
    } else {
        GameManager::LogEmptySlot("NewTutorialManager", "InTutorialMode");
    }
}

// The overlay pointer serves only as a key here and is not dereferenced. The loop continues from
// what erase returns, because the erased iterator is no longer valid.
void TutorialStepController::CancelHole(engine::Spotlight* overlay) {
    for (auto it = holes_.begin(); it != holes_.end();) {
        if (it->first == overlay) {
            StopRoutine(it->second);
            it = holes_.erase(it);
        } else {
            ++it;
        }
    }
}

void TutorialStepController::ShowHole(engine::Spotlight* overlay, engine::Vec2 hole) {
    if (overlay == nullptr) {
        return;
    }
    // Without this, the timer of an earlier call could still fire and put its own hole in place of
    // the new one.
    CancelHole(overlay);
    overlay->SetCutout({1.0f, 1.0f});
    overlay->gameObject()->SetActive(true);
    engine::Ref<engine::Spotlight> ref(overlay);
    holes_.emplace_back(overlay, Invoke(HoleDelay, [ref, hole] {
                            if (engine::Spotlight* s = ref.Get()) {
                                s->SetCutout(hole);
                            }
                        }));
}

void TutorialStepController::FadeInFull(engine::Spotlight* overlay, float outline, float fill) {
    if (overlay == nullptr) {
        return;
    }
    CancelHole(overlay);
    // Nothing is cut out now, the opposite of the state ShowHole starts from. A hole still pending
    // was cancelled above, or it would open in the middle of the full dim. Activation comes last,
    // when both alphas are already 0, so the dim does not flash.
    overlay->SetCutout({0.0f, 0.0f});
    TweenAlphas(overlay, 0.0f, outline, 0.0f, fill);
    overlay->gameObject()->SetActive(true);
}

void TutorialStepController::Darken(engine::Spotlight* overlay, bool& done) {
    if (overlay == nullptr || done) {
        return;
    }
    // The flag belongs to the caller and is set only when a fade really begins, so a null overlay
    // does not use it up. The fade starts from the light values whatever the overlay shows at the
    // time, and a hole still waiting for its delay opens as planned.
    done = true;
    TweenAlphas(overlay, M::FirstShapeOutlineColorAlpha, M::SecondShapeOutlineColorAlpha,
                M::FirstShapeFillColorAlpha, M::SecondShapeFillColorAlpha);
}

void TutorialStepController::ShowPopup(TutorialPopup* popup, std::string_view key, bool next,
                                       bool animateBackground) {
    if (popup == nullptr) {
        return;
    }
    // Text and arrow are set before the routine starts, so the popup holds its new content when it
    // is shown.
    popup->SetDescription(key);
    popup->SetNextVisibility(next);
    StartRoutine(PopupRoutine(popup, animateBackground));
}

engine::Routine TutorialStepController::PopupRoutine(TutorialPopup* popup, bool animateBackground) {
    // The raw pointer is used only before the wait. By the end of the frame the popup may be gone,
    // so from then on it is reached through the Ref.
    engine::Ref<TutorialPopup> ref(popup);
    popup->Show(false);
    co_await engine::EndOfFrame();
    if (TutorialPopup* p = ref.Get()) {
        p->Hide();
        // Show puts the group back to zero alpha, so the fade-in starts over here. The first pass
        // asks for no background fade, which leaves the dim to this one.
        p->Show(animateBackground);
    }
}

void TutorialStepController::BindSkip(TutorialPopup* popup) {
    engine::Button* skip = popup != nullptr ? popup->skipButton.Get() : nullptr;
    if (skip == nullptr) {
        return;
    }
    // The listener holds a Ref because the button may outlive the step. SkipTutorial is virtual,
    // so the derived step's version runs.
    engine::Ref<TutorialStepController> self(this);
    skip->SetListener([self] {
        if (TutorialStepController* step = self.Get()) {
            step->SkipTutorial();
        }
    });
}

void TutorialStepController::Complete() {
    // The mode is cleared before the id is reported, so whatever AddCompletedStep sets off finds
    // it already off. The step deactivates itself even when the manager is missing.
    SetTutorialMode(false);
    if (NewTutorialManager* tutorial = Tutorial()) {
        tutorial->AddCompletedStep(GetId());
    } else {
        GameManager::LogEmptySlot("NewTutorialManager", "AddCompletedStep");
    }
    gameObject()->SetActive(false);
}

void TutorialStepController::ShowMapCompleteTutorialWindow() {
    if (UIController* ui = GameManager::UIController.Get()) {
        ui->ShowCompleteTutorialWindow();
    } else {
        GameManager::LogEmptySlot("UIController", "ShowCompleteTutorialWindow");
    }
}

void TutorialStepController::ShowHOCompleteTutorialWindow() {
    if (HOUIController* ui = GameManager::HOUIController.Get()) {
        ui->ShowCompleteTutorialWindow();
    } else {
        GameManager::LogEmptySlot("HOUIController", "ShowCompleteTutorialWindow");
    }
}

void TutorialStepController::StartOverExploreButton(engine::Button* copy,
                                                    engine::Spotlight* overlay,
                                                    TutorialPopup* popup, std::string_view key,
                                                    engine::Vec2 hole) {
    SetTutorialMode(true);
    gameObject()->SetActive(true);
    if (copy != nullptr) {
        // The button is looked for under the direct parent, so the step has to sit right inside
        // its window. Without a parent the lookup gives null, and the copy is still shown.
        engine::GameObject* explore =
            gameObject()->parentObject() != nullptr
                ? gameObject()->parentObject()->FindChild("Panel/ExploreButton")
                : nullptr;
        TargetCopy::Stand(copy->gameObject(), explore,
                          overlay != nullptr ? overlay->rectTransform() : nullptr, nullptr, hole);
        copy->gameObject()->SetActive(true);
    }
    if (overlay != nullptr) {
        overlay->gameObject()->SetActive(true);
    }
    ShowPopup(popup, key, false, true);
    SetLight(overlay);
    ShowHole(overlay, hole);
}

}  // namespace game
