/*
 * Runs the tutorial step that points out the special item in its window, using an overlay with a
 * hole, an arrow, a popup and a button copy laid over the window's shown slot. BuildTemplate
 * creates these objects inactive and wires the taps; StartStep later finds the slot, lays the copy
 * over it and shows the rest. A tap on the overlay only goes to Darken, while a tap on the copy
 * ends the step and removes the window. The window is found through the parents, so the step has
 * to stay beneath it.
 */
#include "game/tutorial/steps/TutorialStep3Controller.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "game/hidden_object/SpecialItemWindow.h"
#include "game/tutorial/TargetCopy.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/TutorialTemplates.h"
#include "game/ui/WindowHelpers.h"

namespace game {

// The picture wins while it is active; otherwise the word slot is returned, whether or not it is
// active itself. The result is null when there is no SpecialItemWindow above the step.
engine::GameObject* TutorialStep3Controller::ShownSlot() const {
    const auto* window = gameObject()->GetComponentInParent<SpecialItemWindow>();
    if (window == nullptr) {
        return nullptr;
    }
    engine::GameObject* picture = window->imageSlot.Get();
    if (picture != nullptr && picture->activeSelf()) {
        return picture;
    }
    return window->wordSlot.Get();
}

void TutorialStep3Controller::StartStep() {
    SetTutorialMode(true);
    gameObject()->SetActive(true);
    if (engine::Button* copy = textContainerButton.Get()) {
        engine::Spotlight* overlay = circleBlend.Get();
        engine::GameObject* a = arrow.Get();
        // The copy is placed at each start because the shown slot can differ from item to item.
        // The overlay and the arrow go in with it, as null when unset, and Hole is the same value
        // ShowHole gets below.
        TargetCopy::Stand(copy->gameObject(), ShownSlot(),
                          overlay != nullptr ? overlay->rectTransform() : nullptr,
                          a != nullptr ? engine::RectTransform::Of(a->transform()) : nullptr, Hole);
        copy->gameObject()->SetActive(true);
    }
    if (engine::GameObject* a = arrow.Get()) {
        a->SetActive(true);
    }
    ShowPopup(popup.Get(), "tutorial_step_3d", false);
    SetLight(circleBlend.Get());
    ShowHole(circleBlend.Get(), Hole);
}

void TutorialStep3Controller::OnCircleBlendClicked() {
    Darken(circleBlend.Get(), darkerBlend);
}

void TutorialStep3Controller::OnTextContainerButtonClicked() {
    WindowHelpers::PlaySound("button_click");
    // The step's object lives under the window, so the step is completed before that window is
    // removed.
    Complete();
    WindowHelpers::RemoveWindow();
}

void TutorialStep3Controller::SkipTutorial() {
    ShowHOCompleteTutorialWindow();
}

TutorialStep3Controller* TutorialStep3Controller::BuildTemplate(engine::Transform* windowRoot) {
    engine::RectTransform* root = TutorialTemplates::StepRoot(windowRoot, "TutorialStep3");
    const engine::Vec2 centre{0.5f, 0.5f};
    engine::Spotlight* overlay = TutorialTemplates::Overlay(
        root, "circleBlend", centre, {0.0f, -10.0f}, Hole, {1200.0f, 220.0f});
    engine::Button* copy = TutorialTemplates::Copy(root, "textContainerButton", "", centre,
                                                   {0.0f, -10.0f}, {800.0f, 140.0f});
    // The copy is the item's own picture or name; clear where the slot has no face.
    copy->gameObject()->GetComponent<engine::Image>()->SetColor(engine::Color::Clear());
    engine::GameObject* arrow = TutorialTemplates::Arrow(root, "arrow", centre, {0.0f, 150.0f});
    // Over the window's title, clear of its close button.
    TutorialPopup* popup = TutorialPopup::BuildTemplate(root, "popup", {0.5f, 1.0f},
                                                        {0.0f, -128.0f}, {1100.0f, 240.0f});

    auto* step = root->gameObject()->AddComponent<TutorialStep3Controller>();
    step->popup = engine::Ref<TutorialPopup>(popup);
    step->circleBlend = engine::Ref<engine::Spotlight>(overlay);
    step->textContainerButton = engine::Ref<engine::Button>(copy);
    step->arrow = engine::Ref<engine::GameObject>(arrow);
    TutorialTemplates::Bind(overlay->gameObject()->GetComponent<engine::Button>(), step,
                            &TutorialStep3Controller::OnCircleBlendClicked);
    TutorialTemplates::Bind(copy, step, &TutorialStep3Controller::OnTextContainerButtonClicked);
    step->BindSkip(popup);
    root->gameObject()->SetActive(false);
    return step;
}

}  // namespace game
