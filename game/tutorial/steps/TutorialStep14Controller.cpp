/*
 * Runs a step with two sub-steps that share one overlay and one popup, with currentStep telling
 * them apart. The first has the player press a copy of the renovate button, the second a copy of
 * the ad button. Each tap is passed on to the window, which does the real work. The second tap
 * does not end the step: FinishStep2 must be called once the reward is granted, and it completes
 * the step.
 */
#include "game/tutorial/steps/TutorialStep14Controller.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/localization/LanguageManager.h"
#include "game/map/building/BuildingUpgradeWindow.h"
#include "game/tutorial/TargetCopy.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/TutorialTemplates.h"

#include <fmt/format.h>

namespace game {
namespace {

// Accepts null, so callers can pass the result of Get() without a check. It switches the whole
// game object, not just the component.
void Show(engine::Component* c, bool shown) {
    if (c != nullptr) {
        c->gameObject()->SetActive(shown);
    }
}

// Falls back to the key itself when there is no language manager, so a label still gets some text.
std::string Lockit(const char* key) {
    const LanguageManager* languages = GameManager::LanguageManager.Get();
    return languages != nullptr ? languages->GetLockit(key) : std::string(key);
}

}  // namespace

BuildingUpgradeWindow* TutorialStep14Controller::Window() const {
    return gameObject()->GetComponentInParent<BuildingUpgradeWindow>();
}

void TutorialStep14Controller::SetWatchButtonVisibility(bool visible) {
    // Both buttons are hidden first and only the ad button can come back, so the premium button
    // ends up hidden whatever the argument.
    Show(watchAdButton.Get(), false);
    Show(renovateForPremiumButton.Get(), false);
    if (visible) {
        Show(watchAdButton.Get(), true);
    }
}

void TutorialStep14Controller::StartStep() {
    SetTutorialMode(true);
    gameObject()->SetActive(true);
    // A sector must be set before the player can renovate. The default fills in only an empty id;
    // one that is already set is kept.
    if (GameManager::SectorId.empty()) {
        GameManager::SectorId = DefaultSectorId;
    }
    currentStep = 1;
    // This clears away the second sub-step's button, which the template places at the same spot as
    // the renovate copy.
    SetWatchButtonVisibility(false);
    engine::Spotlight* overlay = circleBlend.Get();
    BuildingUpgradeWindow* window = Window();
    if (engine::Button* copy = renovateButton.Get()) {
        TargetCopy::Stand(copy->gameObject(),
                          window != nullptr ? window->renovateButton.Get() : nullptr,
                          overlay != nullptr ? overlay->rectTransform() : nullptr, nullptr, Hole);
        copy->gameObject()->SetActive(true);
    }
    ShowPopup(popup.Get(), "tutorial_step_13", false);
    SetLight(overlay);
    ShowHole(overlay, Hole);
}

void TutorialStep14Controller::OnCircleBlendClicked() {
    // One overlay serves both sub-steps, so each has its own flag and a miss in the first does not
    // count in the second.
    Darken(circleBlend.Get(), currentStep == 1 ? darkerBlend : darkerBlend2);
}

void TutorialStep14Controller::FinishStep() {
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
    // Only the first sub-step ends here. Complete is not called, because StartStep2 shows the
    // overlay and the popup again.
    Show(circleBlend.Get(), false);
    Show(renovateButton.Get(), false);
}

void TutorialStep14Controller::OnRenovateButtonClicked() {
    // StartStep2 sets currentStep to 2 before the window is called, so a second tap on the
    // renovate copy is ignored and Renovate is not started twice from here.
    if (currentStep != 1) {
        return;
    }
    FinishStep();
    // The second sub-step is set up before Renovate runs, so whatever the window does in that call
    // already finds currentStep at 2.
    StartStep2();
    if (BuildingUpgradeWindow* window = Window()) {
        window->Renovate();
    }
}

void TutorialStep14Controller::StartStep2() {
    currentStep = 2;
    // The copy is made visible here, before Stand aligns it, unlike the renovate copy in
    // StartStep, which is aligned first.
    SetWatchButtonVisibility(true);
    engine::Spotlight* overlay = circleBlend.Get();
    BuildingUpgradeWindow* window = Window();
    if (engine::Button* copy = watchAdButton.Get()) {
        TargetCopy::Stand(copy->gameObject(),
                          window != nullptr ? window->watchAdButton.Get() : nullptr,
                          overlay != nullptr ? overlay->rectTransform() : nullptr, nullptr, Hole);
        // The copy's own caption: the tour's ad renovates.
        if (engine::GameObject* label = copy->gameObject()->FindChild("Label")) {
            // The caption is looked up again each time the sub-step starts. If the copy has no
            // child named Label, the reference held before is used; if that is null too, the
            // caption is left alone.
            watchAdTitleText = engine::Ref<engine::Text>(label->GetComponent<engine::Text>());
        }
    }
    if (engine::Text* title = watchAdTitleText.Get()) {
        // The sprite tag follows the translated word. Without a language manager the result is
        // "renovate<sprite=0>", since Lockit then returns its key.
        title->SetText(fmt::format("{}<sprite=0>", Lockit("renovate")));
    }
    ShowPopup(popup.Get(), "tutorial_step_13a", false);
    SetLight(overlay);
    ShowHole(overlay, Hole);
}

void TutorialStep14Controller::OnWatchAdButtonClicked() {
    if (currentStep != 2) {
        return;
    }
    // The sub-step stays open after the tap, with popup and overlay in place, until FinishStep2 is
    // called. If the window is missing, nothing happens and the step goes on waiting.
    if (BuildingUpgradeWindow* window = Window()) {
        window->WatchRewardVideoInTutorial();
    }
}

void TutorialStep14Controller::FinishStep2() {
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
    Complete();
}

void TutorialStep14Controller::SkipTutorial() {
    ShowMapCompleteTutorialWindow();
}

TutorialStep14Controller* TutorialStep14Controller::BuildTemplate(engine::Transform* windowRoot,
                                                                  engine::Vec2 buttonsAt) {
    engine::RectTransform* root = TutorialTemplates::StepRoot(windowRoot, "TutorialStep14");
    const engine::Vec2 centre{0.5f, 0.5f};
    const engine::Vec2 size{440.0f, 112.0f};
    engine::Spotlight* overlay =
        TutorialTemplates::Overlay(root, "circleBlend", centre, buttonsAt, Hole, {660.0f, 170.0f});
    engine::Button* renovate =
        TutorialTemplates::Copy(root, "renovateButton", "button_green", centre, buttonsAt, size);
    engine::Button* watch =
        TutorialTemplates::Copy(root, "watchAdButton", "button_blue", centre, buttonsAt, size);
    // Placed 380 units to the right of the other two, so buttonsAt.x = -190 would put it at 190.
    // It gets no tap handler.
    engine::Button* premium =
        TutorialTemplates::Copy(root, "renovateForPremiumButton", "button_blue", centre,
                                {buttonsAt.x + 380.0f, buttonsAt.y}, size);
    // Over the strip's upper half; the rows' names stay readable below it.
    TutorialPopup* popup = TutorialPopup::BuildTemplate(root, "popup", centre, {0.0f, 120.0f});

    auto* step = root->gameObject()->AddComponent<TutorialStep14Controller>();
    step->popup = engine::Ref<TutorialPopup>(popup);
    step->circleBlend = engine::Ref<engine::Spotlight>(overlay);
    step->renovateButton = engine::Ref<engine::Button>(renovate);
    step->watchAdButton = engine::Ref<engine::Button>(watch);
    step->renovateForPremiumButton = engine::Ref<engine::Button>(premium);
    TutorialTemplates::Bind(overlay->gameObject()->GetComponent<engine::Button>(), step,
                            &TutorialStep14Controller::OnCircleBlendClicked);
    TutorialTemplates::Bind(renovate, step, &TutorialStep14Controller::OnRenovateButtonClicked);
    TutorialTemplates::Bind(watch, step, &TutorialStep14Controller::OnWatchAdButtonClicked);
    step->BindSkip(popup);
    root->gameObject()->SetActive(false);
    return step;
}

}  // namespace game
