/*
 * Teaches hints in a hidden-object scene in three stages, held in currentStep: a tap on a copy of
 * the hint button, a one-time popup, and a closing popup with a callback. StartStep, StartStep2
 * and StartStep3 each set their stage, and the overlay's tap handler acts by it. Stages 1 and 2
 * merely clear the screen; the tap in stage 3 completes the step. The callback runs from that tap
 * or from FinishAfterSkip, whichever comes first.
 */
#include "game/tutorial/steps/TutorialStep2Controller.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOSceneLogic.h"
#include "game/hint/HintManager.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/TargetCopy.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/TutorialTemplates.h"

namespace game {

using M = NewTutorialManager;

// Picks the object to copy: the place itself if it is null or has a Button, else its first active
// child with one, else the place. With an inactive hint child followed by an active one, the
// second is returned.
engine::GameObject* TutorialStep2Controller::ShownHint() const {
    engine::GameObject* place = realHintButton.Get();
    if (place == nullptr || place->GetComponent<engine::Button>() != nullptr) {
        return place;
    }
    // The copy is the control itself, badge and all, so that nothing of the
    // real one shows beside it.
    for (engine::Transform* child : place->transform()->children()) {
        engine::GameObject* go = child->gameObject();
        // Tests the child's own flag, so the choice is the same even while a parent is hidden.
        if (go->activeSelf() && go->GetComponent<engine::Button>() != nullptr) {
            return go;
        }
    }
    return place;
}

void TutorialStep2Controller::StartStep() {
    SetTutorialMode(true);
    // Set before anything is shown, because both tap handlers decide by it.
    currentStep = 1;
    gameObject()->SetActive(true);
    if (engine::Button* copy = mainHintButton.Get()) {
        engine::Spotlight* overlay = circleBlend.Get();
        engine::GameObject* a = arrow.Get();
        TargetCopy::Stand(copy->gameObject(), ShownHint(),
                          overlay != nullptr ? overlay->rectTransform() : nullptr,
                          a != nullptr ? engine::RectTransform::Of(a->transform()) : nullptr, Hole);
        copy->gameObject()->SetActive(true);
    }
    if (engine::GameObject* a = arrow.Get()) {
        a->SetActive(true);
    }
    // Repeats the position from BuildTemplate, since stages 2 and 3 move this same bubble to the
    // centre.
    if (TutorialPopup* p = popup.Get()) {
        // Left of the hint column, clear of the other hints.
        p->MoveBubble({1.0f, 0.0f}, {-820.0f, 330.0f});
    }
    ShowPopup(popup.Get(), "tutorial_step_3a", false);
    SetLight(circleBlend.Get());
    ShowHole(circleBlend.Get(), Hole);
}

// Turns off the parts but leaves the root active and currentStep unchanged, so a later stage can
// reuse them. It does not complete the step.
void TutorialStep2Controller::HideAll() {
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
    if (engine::Spotlight* overlay = circleBlend.Get()) {
        overlay->gameObject()->SetActive(false);
    }
    if (engine::Button* copy = mainHintButton.Get()) {
        copy->gameObject()->SetActive(false);
    }
    if (engine::GameObject* a = arrow.Get()) {
        a->SetActive(false);
    }
}

void TutorialStep2Controller::OnMainHintButtonClicked() {
    if (currentStep != 1) {
        return;
    }
    // Clears the screen before the hint is used, so the copy and overlay no longer cover the
    // picture.
    HideAll();
    // Nothing is recorded here: the step ends with the scene.
    if (HintManager* hints = GameManager::HintManager.Get()) {
        hints->UseHint(HintManager::HintType::SINGLE);
    } else {
        GameManager::LogEmptySlot("HintManager", "UseHint");
    }
}

// Runs once: the first call sets firstItem and later calls return at once. It does not turn on the
// root, so it builds on StartStep having done so.
void TutorialStep2Controller::StartStep2() {
    if (firstItem) {
        return;
    }
    firstItem = true;
    currentStep = 2;
    if (TutorialPopup* p = popup.Get()) {
        p->MoveBubble({0.5f, 0.5f}, {0.0f, 0.0f});
    }
    FadeInFull(circleBlend.Get(), M::FirstShapeOutlineColorAlpha, M::FirstShapeFillColorAlpha);
    ShowPopup(popup.Get(), "tutorial_step_3b", true);
}

// Unlike stage 2 it turns on the root and hides the copy and arrow itself, so it does not depend
// on how the earlier stages ended. The callback is stored before the popup appears, ready for the
// first tap.
void TutorialStep2Controller::StartStep3(std::function<void()> callback) {
    step3Callback = std::move(callback);
    currentStep = 3;
    gameObject()->SetActive(true);
    if (engine::Button* copy = mainHintButton.Get()) {
        copy->gameObject()->SetActive(false);
    }
    if (engine::GameObject* a = arrow.Get()) {
        a->SetActive(false);
    }
    if (TutorialPopup* p = popup.Get()) {
        p->MoveBubble({0.5f, 0.5f}, {0.0f, 0.0f});
    }
    FadeInFull(circleBlend.Get(), M::FirstShapeOutlineColorAlpha, M::FirstShapeFillColorAlpha);
    ShowPopup(popup.Get(), "tutorial_step_3c", true);
}

void TutorialStep2Controller::OnCircleBlendClicked() {
    // One overlay serves all stages: a tap darkens in 1, dismisses in 2 and finishes in 3. With
    // another value it does nothing.
    switch (currentStep) {
        case 1:
            Darken(circleBlend.Get(), darkerBlend);
            break;
        case 2:
            HideAll();
            // The tap that closed the popup is no tap on the picture.
            if (HOSceneLogic* logic = GameManager::HOSceneLogic.Get()) {
                logic->SetWasWindowClosed(true);
            } else {
                GameManager::LogEmptySlot("HOSceneLogic", "wasWindowClosed");
            }
            break;
        case 3:
            // Completes first, so the step is already closed when the callback carries on.
            Complete();
            RunStep3Callback();
            break;
        default:
            break;
    }
}

void TutorialStep2Controller::RunStep3Callback() {
    // Swaps in a do-nothing function before calling, so the callback runs once even if a tap is
    // followed by FinishAfterSkip or the callback leads back here. The local also keeps the
    // callable alive while it runs. An empty std::function would throw when called, hence the
    // test.
    std::function<void()> callback = std::exchange(step3Callback, [] {});
    if (callback) {
        callback();
    }
}

// Lets whoever passed the callback to StartStep3 continue after a skip; completing is not done
// here.
void TutorialStep2Controller::FinishAfterSkip() {
    RunStep3Callback();
}

void TutorialStep2Controller::SkipTutorial() {
    ShowHOCompleteTutorialWindow();
}

TutorialStep2Controller* TutorialStep2Controller::BuildTemplate(engine::Transform* parent,
                                                                engine::GameObject* realHint) {
    engine::RectTransform* root = TutorialTemplates::StepRoot(parent, "TutorialStep2");
    // The hint button sits in the item panel's right end; the copy is moved
    // over it when the step starts.
    const engine::Vec2 anchor{1.0f, 0.0f};
    const engine::Vec2 target{-90.0f, 90.0f};
    // Both are centred on the same target: 170 against 120 leaves 25 around the copy on each side.
    // The arrow keeps x -90 and sits 150 higher.
    engine::Spotlight* overlay =
        TutorialTemplates::Overlay(root, "circleBlend", anchor, target, Hole, {170.0f, 170.0f});
    engine::Button* copy = TutorialTemplates::Copy(root, "mainHintButton", "button_green", anchor,
                                                   target, {120.0f, 120.0f});
    engine::GameObject* arrow = TutorialTemplates::Arrow(root, "arrow", anchor, {-90.0f, 240.0f});
    TutorialPopup* popup = TutorialPopup::BuildTemplate(root, "popup", anchor, {-820.0f, 330.0f});

    auto* step = root->gameObject()->AddComponent<TutorialStep2Controller>();
    step->popup = engine::Ref<TutorialPopup>(popup);
    step->circleBlend = engine::Ref<engine::Spotlight>(overlay);
    step->mainHintButton = engine::Ref<engine::Button>(copy);
    step->arrow = engine::Ref<engine::GameObject>(arrow);
    // Kept as given; ShownHint picks the actual button when the step starts, because which child
    // is active can change after building.
    step->realHintButton = engine::Ref<engine::GameObject>(realHint);
    TutorialTemplates::Bind(overlay->gameObject()->GetComponent<engine::Button>(), step,
                            &TutorialStep2Controller::OnCircleBlendClicked);
    TutorialTemplates::Bind(copy, step, &TutorialStep2Controller::OnMainHintButtonClicked);
    step->BindSkip(popup);
    root->gameObject()->SetActive(false);
    return step;
}

}  // namespace game
