/*
 * Guides the player through the buttons of the sector upgrade window in three parts, tracked by
 * currentStep. StartPreStep can first cover the window with a plain dim while the rest is hidden;
 * StartStep then shows part 1, and taps lead on through StartStep2 and StartStep3. In the first
 * two parts the button copies are only there to be read, and tapping them moves on just as tapping
 * the overlay does. In part 3 the copy really acts: it completes the step and calls the window's
 * StartBuilding. The step finds its window through the parents, so it must stay beneath it.
 */
#include "game/tutorial/steps/TutorialStep6Controller.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/map/upgrade/SectorUpgradeWindow.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/TargetCopy.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/TutorialTemplates.h"
#include "game/tutorial/steps/SectorTour.h"

namespace game {
namespace {

constexpr const char* kSector = "sector_46";

// Takes null so that callers can pass an unset reference straight in; together with ObjectOf,
// which passes null through, no caller needs its own check.
void Show(engine::GameObject* go, bool shown) {
    if (go != nullptr) {
        go->SetActive(shown);
    }
}

engine::GameObject* ObjectOf(engine::Component* c) {
    return c != nullptr ? c->gameObject() : nullptr;
}

}  // namespace

SectorUpgradeWindow* TutorialStep6Controller::Window() const {
    return gameObject()->GetComponentInParent<SectorUpgradeWindow>();
}

// Clears the step back to the dim alone: overlays, copies and popup are hidden, whatever an
// earlier run left showing. It leaves currentStep and the tutorial mode untouched; StartStep sets
// both.
void TutorialStep6Controller::StartPreStep() {
    gameObject()->SetActive(true);
    // The braced list needs a single element type, so each pointer is cast to Component. The two
    // copies hidden after the loop are held as GameObjects and cannot join it.
    for (engine::Component* c :
         {static_cast<engine::Component*>(circleBlend.Get()),
          static_cast<engine::Component*>(circleBlend2.Get()),
          static_cast<engine::Component*>(circleBlend3.Get()),
          static_cast<engine::Component*>(popup.Get()),
          static_cast<engine::Component*>(realStartBuildingButtonObject.Get())}) {
        Show(ObjectOf(c), false);
    }
    Show(startBuildingButtonObject.Get(), false);
    Show(upgradeNowButtonObject.Get(), false);
    if (engine::Image* dim = fakeBlend.Get()) {
        dim->SetAlpha(NewTutorialManager::SecondShapeFillColorAlpha);
        dim->gameObject()->SetActive(true);
    }
}

// Lays a copy over the window's real button and then shows it. The real button and the overlay may
// each be null and are passed on as null; the copy is shown either way.
void TutorialStep6Controller::StandOver(engine::GameObject* copy, const engine::Button* real,
                                        engine::Spotlight* overlay, engine::Vec2 hole) {
    TargetCopy::Stand(copy, real != nullptr ? real->gameObject() : nullptr,
                      overlay != nullptr ? overlay->rectTransform() : nullptr, nullptr, hole);
    Show(copy, true);
}

void TutorialStep6Controller::StartStep() {
    SetTutorialMode(true);
    gameObject()->SetActive(true);
    currentStep = 1;
    // The dim from StartPreStep gives way to part 1's own overlay, so that the two do not darken
    // the window together.
    Show(ObjectOf(fakeBlend.Get()), false);
    SectorUpgradeWindow* window = Window();
    StandOver(startBuildingButtonObject.Get(),
              window != nullptr ? window->startBuildingButton.Get() : nullptr, circleBlend.Get(),
              StartBuildingHole);
    ShowPopup(popup.Get(), "tutorial_step_5b", true);
    SetDark(circleBlend.Get());
    ShowHole(circleBlend.Get(), StartBuildingHole);
}

// Part 2 uses circleBlend3, not circleBlend2, which belongs to part 3; the numbers in the names do
// not follow the order of the parts. Everything part 1 showed is hidden first, so that only one
// overlay and one copy are up at a time.
void TutorialStep6Controller::StartStep2() {
    currentStep = 2;
    Show(ObjectOf(circleBlend.Get()), false);
    Show(startBuildingButtonObject.Get(), false);
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
    SectorUpgradeWindow* window = Window();
    StandOver(upgradeNowButtonObject.Get(),
              window != nullptr ? window->upgradeNowButton.Get() : nullptr, circleBlend3.Get(),
              UpgradeNowHole);
    ShowPopup(popup.Get(), "tutorial_step_5c", true);
    SetDark(circleBlend3.Get());
    ShowHole(circleBlend3.Get(), UpgradeNowHole);
}

// Part 3 differs from the first two: it is lit with SetLight instead of SetDark, and its copy is
// placed by a routine instead of StandOver, because the layout is worked on again afterwards.
void TutorialStep6Controller::StartStep3() {
    currentStep = 3;
    Show(ObjectOf(circleBlend3.Get()), false);
    Show(upgradeNowButtonObject.Get(), false);
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
    StartRoutine(ResizeRealStartBuildingButton());
    if (engine::Spotlight* overlay = circleBlend2.Get()) {
        overlay->gameObject()->SetActive(true);
    }
    ShowPopup(popup.Get(), "tutorial_step_5d", false);
    SetLight(circleBlend2.Get());
    ShowHole(circleBlend2.Get(), RealStartBuildingHole);
}

engine::Routine TutorialStep6Controller::ResizeRealStartBuildingButton() {
    // Null means there is no time text to keep, and upgradeTimeText then holds on to its earlier
    // value.
    if (engine::Text* time =
            SectorTour::StandOnStartBuilding(realStartBuildingButtonObject.Get(), Window(),
                                             circleBlend2.Get(), RealStartBuildingHole, kSector)) {
        upgradeTimeText = engine::Ref<engine::Text>(time);
    }
    co_await SectorTour::Relayout(realStartBuildingButtonObject);
}

// Shared by the three overlays, the dim and the two copies that are only read. For example, a tap
// with currentStep at 1 starts part 2, the next one starts part 3, and later ones only reach
// Darken. In part 3 the player has to tap the button copy to get further.
void TutorialStep6Controller::OnCircleBlendClicked() {
    switch (currentStep) {
        case 1:
            StartStep2();
            break;
        case 2:
            StartStep3();
            break;
        case 3:
            Darken(circleBlend2.Get(), darkerBlend);
            break;
        default:
            break;
    }
}

void TutorialStep6Controller::OnStartBuildingButtonClicked() {
    // Building may start from the copy only in part 3, so a click that arrives in another part is
    // dropped.
    if (currentStep != 3) {
        return;
    }
    Complete();
    // Building goes through the window's own method, and if the window cannot be found the step
    // still counts as completed.
    if (SectorUpgradeWindow* window = Window()) {
        window->StartBuilding();
    }
}

void TutorialStep6Controller::SkipTutorial() {
    ShowMapCompleteTutorialWindow();
}

TutorialStep6Controller* TutorialStep6Controller::BuildTemplate(engine::Transform* windowRoot) {
    engine::RectTransform* root = TutorialTemplates::StepRoot(windowRoot, "TutorialStep6");
    const engine::Vec2 centre{0.5f, 0.5f};
    // The window's buttons stand at its bottom; each copy is moved over its
    // button when its part starts.
    const engine::Vec2 startAt{74.0f, -400.0f};
    const engine::Vec2 nowAt{450.0f, -400.0f};
    engine::Image* dim = TutorialTemplates::Dim(root, "fakeBlend");
    engine::Spotlight* overlay = TutorialTemplates::Overlay(root, "circleBlend", centre, startAt,
                                                            StartBuildingHole, {640.0f, 170.0f});
    engine::Button* startCopy = TutorialTemplates::Copy(
        root, "startBuildingButtonObject", "button_green", centre, startAt, {424.0f, 112.0f});
    // Creation order differs from the numbering: the objects of part 2 are made here, before
    // circleBlend2 and the copy for part 3, which starts at the same place as part 1's.
    engine::Spotlight* overlay3 = TutorialTemplates::Overlay(root, "circleBlend3", centre, nowAt,
                                                             UpgradeNowHole, {440.0f, 170.0f});
    engine::Button* nowCopy = TutorialTemplates::Copy(root, "upgradeNowButtonObject", "button_blue",
                                                      centre, nowAt, {290.0f, 112.0f});
    engine::Spotlight* overlay2 = TutorialTemplates::Overlay(
        root, "circleBlend2", centre, startAt, RealStartBuildingHole, {640.0f, 170.0f});
    engine::Button* realCopy = TutorialTemplates::Copy(
        root, "realStartBuildingButtonObject", "button_green", centre, startAt, {424.0f, 112.0f});
    // Below the top bar the window keeps, over the window's title.
    TutorialPopup* popup =
        TutorialPopup::BuildTemplate(root, "popup", {0.5f, 1.0f}, {0.0f, -290.0f});

    auto* step = root->gameObject()->AddComponent<TutorialStep6Controller>();
    step->popup = engine::Ref<TutorialPopup>(popup);
    step->circleBlend = engine::Ref<engine::Spotlight>(overlay);
    step->startBuildingButtonObject = engine::Ref<engine::GameObject>(startCopy->gameObject());
    step->circleBlend2 = engine::Ref<engine::Spotlight>(overlay2);
    step->realStartBuildingButtonObject = engine::Ref<engine::Button>(realCopy);
    step->circleBlend3 = engine::Ref<engine::Spotlight>(overlay3);
    step->upgradeNowButtonObject = engine::Ref<engine::GameObject>(nowCopy->gameObject());
    step->fakeBlend = engine::Ref<engine::Image>(dim);
    // The handler looks at currentStep and not at what was tapped, so one binding serves all four.
    for (engine::Component* tapped :
         {static_cast<engine::Component*>(overlay), static_cast<engine::Component*>(overlay2),
          static_cast<engine::Component*>(overlay3), static_cast<engine::Component*>(dim)}) {
        TutorialTemplates::Bind(tapped->gameObject()->GetComponent<engine::Button>(), step,
                                &TutorialStep6Controller::OnCircleBlendClicked);
    }
    // The copies shown only to be read take the tap that goes on, as the overlay does.
    TutorialTemplates::Bind(startCopy, step, &TutorialStep6Controller::OnCircleBlendClicked);
    TutorialTemplates::Bind(nowCopy, step, &TutorialStep6Controller::OnCircleBlendClicked);
    // This copy alone gets the handler that ends the step; bound like the other two, its taps
    // would only reach Darken in part 3.
    TutorialTemplates::Bind(realCopy, step, &TutorialStep6Controller::OnStartBuildingButtonClicked);
    step->BindSkip(popup);
    root->gameObject()->SetActive(false);
    return step;
}

}  // namespace game
