/*
 * Walks the player through the summary window in two parts, with currentStep telling which one is
 * running. Part 1 frames the result: StartStep shows circleBlend without its final hole, and a
 * delayed call then sets the hole and fades in the outline. A tap on that overlay moves to part 2,
 * where circleBlend2 and a button copy stand over the window's back-to-map button. Tapping the
 * copy completes the step and loads the map. The window's notification is removed for part 1 and
 * added again for part 2, which decides the button the copy has to cover.
 */
#include "game/tutorial/steps/TutorialStep4Controller.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "game/core/GameManager.h"
#include "game/hidden_object/HOSceneExit.h"
#include "game/hidden_object/SummaryWindow.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/TargetCopy.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/TutorialTemplates.h"

namespace game {

using M = NewTutorialManager;

SummaryWindow* TutorialStep4Controller::Window() const {
    return gameObject()->GetComponentInParent<SummaryWindow>();
}

// Reads the window as it is at the moment of the call: the notification button if it is active,
// otherwise the default one, and null when no SummaryWindow is above the step. The answer can
// change after the notification is added or removed, so it is not kept.
engine::GameObject* TutorialStep4Controller::ShownBackToMap() const {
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

void TutorialStep4Controller::StartStep() {
    SetTutorialMode(true);
    gameObject()->SetActive(true);
    if (SummaryWindow* window = Window()) {
        window->RemoveNotificationForTutorial();
    }
    currentStep = 1;
    if (engine::Spotlight* second = circleBlend2.Get()) {
        second->gameObject()->SetActive(false);
    }
    if (engine::Button* copy = backToMapButton.Get()) {
        copy->gameObject()->SetActive(false);
    }
    engine::Spotlight* overlay = circleBlend.Get();
    if (overlay != nullptr) {
        // Without a result target the overlay keeps the place and size it was given in
        // BuildTemplate.
        if (auto* target = resultTarget.Get()) {
            auto* targetRt = engine::RectTransform::Of(target->transform());
            TargetCopy::FrameHole(overlay->rectTransform(), targetRt, FirstHole);
            TargetCopy::CentreOn(overlay->rectTransform(), targetRt);
        }
        // An outline fade left over from an earlier start would write over the zero alpha set just
        // below, so it is stopped first.
        engine::Tweens::Kill(overlay);
        overlay->SetFillAlpha(M::SecondShapeFillColorAlpha);
        overlay->SetOutlineAlpha(0.0f);
        overlay->SetCutout({1.0f, 1.0f});
        overlay->gameObject()->SetActive(true);
        // The delayed call holds a Ref instead of the raw pointer and looks it up when it fires;
        // if that gives null, nothing happens.
        engine::Ref<TutorialStep4Controller> self(this);
        Invoke(HoleDelay, [self] {
            if (TutorialStep4Controller* step = self.Get()) {
                step->OnShowCircleCompleted();
            }
        });
    }
    if (TutorialPopup* p = popup.Get()) {
        p->MoveBubble({0.5f, 0.5f}, {0.0f, -60.0f});
    }
    ShowPopup(popup.Get(), "tutorial_step_4a", true);
}

void TutorialStep4Controller::OnShowCircleCompleted() {
    engine::Spotlight* overlay = circleBlend.Get();
    // A tap during HoleDelay has already set currentStep to 2 and hidden this overlay, so the late
    // call must leave it alone.
    if (overlay == nullptr || currentStep != 1) {
        return;
    }
    overlay->SetCutout(FirstHole);
    engine::Ref<engine::Spotlight> ref(overlay);
    // The outline alpha runs from 0 to FirstOutlineAlpha, which is 152 / 255 or about 0.6. The
    // tween is tied to the overlay, the same object StartStep passes to Kill.
    engine::Tweens::Value(overlay, 0.0f, FirstOutlineAlpha, M::TutorialBackgroundAnimationTime,
                          [ref](float a) {
                              if (engine::Spotlight* s = ref.Get()) {
                                  s->SetOutlineAlpha(a);
                              }
                          });
}

void TutorialStep4Controller::OnCircleBlendClicked() {
    // The second part waits for its copy: taps beside it do nothing.
    if (currentStep != 1) {
        return;
    }
    if (engine::Spotlight* overlay = circleBlend.Get()) {
        overlay->gameObject()->SetActive(false);
    }
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
    // From here on, further overlay taps return at the check above, and so does a hole callback
    // that is still waiting.
    currentStep = 2;
    // Comes before ShownBackToMap below, so that the copy is fitted to the button that is active
    // once the notification is back.
    if (SummaryWindow* window = Window()) {
        window->AddNotificationForTutorial();
    }
    engine::Spotlight* second = circleBlend2.Get();
    if (engine::Button* copy = backToMapButton.Get()) {
        TargetCopy::Stand(copy->gameObject(), ShownBackToMap(),
                          second != nullptr ? second->rectTransform() : nullptr, nullptr,
                          SecondHole);
        copy->gameObject()->SetActive(true);
    }
    if (TutorialPopup* p = popup.Get()) {
        p->MoveBubble({0.5f, 0.5f}, {0.0f, -60.0f});
    }
    ShowPopup(popup.Get(), "tutorial_step_4b", false);
    SetDark(second);
    ShowHole(second, SecondHole);
}

void TutorialStep4Controller::OnBackToMapButtonClicked() {
    Complete();
    BackToMap();
}

void TutorialStep4Controller::BackToMap() {
    HOSceneExit::PlaySound("button_close");
    // The flag is raised before the load is requested, and nothing in this class lowers it again.
    GameManager::DisableBackButton = true;
    // Also drops the location's atlas and layouts, as the summary's own way
    // back does: the map needs neither.
    HOSceneExit::DropLocationAndLoadMap();
}

void TutorialStep4Controller::SkipTutorial() {
    ShowHOCompleteTutorialWindow();
}

TutorialStep4Controller* TutorialStep4Controller::BuildTemplate(engine::Transform* windowRoot,
                                                                engine::GameObject* result) {
    engine::RectTransform* root = TutorialTemplates::StepRoot(windowRoot, "TutorialStep4");
    const engine::Vec2 centre{0.5f, 0.5f};
    engine::Spotlight* overlay = TutorialTemplates::Overlay(
        root, "circleBlend", centre, {0.0f, 300.0f}, FirstHole, {1350.0f, 300.0f});
    engine::Spotlight* overlay2 = TutorialTemplates::Overlay(
        root, "circleBlend2", centre, {380.0f, -420.0f}, SecondHole, {510.0f, 165.0f});
    engine::Button* copy = TutorialTemplates::Copy(root, "backToMapButton", "button_blue", centre,
                                                   {380.0f, -420.0f}, {340.0f, 110.0f});
    TutorialPopup* popup = TutorialPopup::BuildTemplate(root, "popup", centre, {0.0f, -60.0f});

    auto* step = root->gameObject()->AddComponent<TutorialStep4Controller>();
    step->popup = engine::Ref<TutorialPopup>(popup);
    step->circleBlend = engine::Ref<engine::Spotlight>(overlay);
    step->circleBlend2 = engine::Ref<engine::Spotlight>(overlay2);
    step->backToMapButton = engine::Ref<engine::Button>(copy);
    step->resultTarget = engine::Ref<engine::GameObject>(result);
    // Both overlays share one handler; its currentStep check is what makes taps on the second one
    // do nothing.
    for (engine::Spotlight* o : {overlay, overlay2}) {
        TutorialTemplates::Bind(o->gameObject()->GetComponent<engine::Button>(), step,
                                &TutorialStep4Controller::OnCircleBlendClicked);
    }
    TutorialTemplates::Bind(copy, step, &TutorialStep4Controller::OnBackToMapButtonClicked);
    step->BindSkip(popup);
    root->gameObject()->SetActive(false);
    return step;
}

}  // namespace game
