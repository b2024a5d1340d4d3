/*
 * Plays the running upgrade of a sector on a drawn tooltip, then has the player tap it to collect.
 * StartStep hides the tooltip layer, places the drawn parts over the sector and hands the
 * upgrade's time to TooltipSequence. That routine ticks the clock, swaps the running view for the
 * finished one and only at its end shows the popup and the button copy. The tap on the copy
 * reaches OnUpgradeTooltipClicked, which brings the layer back, records the step and dispatches
 * the upgrade's finish. BuildTemplate makes the parts and leaves the object inactive until
 * StartStep.
 */
#include "game/tutorial/steps/TutorialStep7Controller.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/map/changing/ChangingWindow.h"
#include "game/save/PlayerManager.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/TutorialTemplates.h"
#include "game/tutorial/steps/FakeTooltips.h"
#include "game/tutorial/steps/TutorialStep5Controller.h"
#include "game/ui/WindowHelpers.h"
#include "game/upgrade/UpgradeManager.h"

namespace game {
namespace {

// Accepts null, so refs can be passed on unchecked. Callers that need gameObject() of a component
// still test the ref first, because that call is made through the pointer.
void Show(engine::GameObject* go, bool shown) {
    if (go != nullptr) {
        go->SetActive(shown);
    }
}

// The player's own map id wins; the global one serves only while no player manager is registered.
std::string MapId() {
    const PlayerManager* player = GameManager::PlayerManager.Get();
    return player != nullptr ? player->GetMapId() : GameManager::MapId;
}

}  // namespace

void TutorialStep7Controller::StartStep() {
    SetTutorialMode(true);
    gameObject()->SetActive(true);
    FakeTooltips::SetTooltipLayerVisible(false);
    // The closing dim, the button copy and the arrow start hidden. The copy appears as the last
    // act of TooltipSequence, so the upgrade can't be collected before the countdown is through.
    Show(fakeBlend ? fakeBlend->gameObject() : nullptr, false);
    Show(upgradeTooltipButtonObject ? upgradeTooltipButtonObject->gameObject() : nullptr, false);
    Show(arrow.Get(), false);
    // A quarter of the measured canvas width: a canvas 2000 wide gives x = 500. The template was
    // built with x = 0, so the position has to be set here, when the width can be measured.
    const engine::Vec2 at{0.25f * ChangingWindow::MeasuredCanvasWidth(),
                          TutorialStep5Controller::OverlayY};
    if (engine::Spotlight* overlay = circleBlend.Get()) {
        overlay->SetCutout({1.0f, 1.0f});
        overlay->rectTransform()->SetAnchoredPosition(at);
        overlay->gameObject()->SetActive(true);
    }
    // The drawn tooltip and its button copy get the same point as the overlay, so that the tap
    // area, the picture and the hole stay together.
    FakeTooltips::PlaceWith(
        at, {fakeUpgradeTooltipObject.Get(),
             upgradeTooltipButtonObject ? upgradeTooltipButtonObject->gameObject() : nullptr});
    if (engine::GameObject* a = arrow.Get()) {
        engine::RectTransform::Of(a->transform())
            ->SetAnchoredPosition(FakeTooltips::ArrowAt(at, FakeTooltips::WideSize));
    }
    const UpgradeManager* upgrades = GameManager::UpgradeManager.Get();
    const SectorUpgrade* next =
        upgrades != nullptr
            ? upgrades->GetNextUpgradeLevelData(MapId(), TutorialStep5Controller::SectorId)
            : nullptr;
    // No upgrade manager or no next upgrade counts as 0 seconds, and a negative time is raised to
    // 0. The sequence then goes on to the finished view after its fixed delays alone.
    StartTooltipSequence(next != nullptr ? std::max(0, next->time) : 0);
}

void TutorialStep7Controller::StartTooltipSequence(int32_t seconds) {
    gameObject()->SetActive(true);
    StartRoutine(TooltipSequence(seconds));
}

// The fill is the share of time already gone: with total 4 and rest 3 it is 0.25, with rest 0 it
// is 1. A total of 0 would divide by zero, so the bar stays empty then.
void TutorialStep7Controller::ShowTime(int32_t rest, int32_t total) {
    if (engine::Text* time = upgradeInProgressTimeText.Get()) {
        time->SetText(Helper::FormatTime(rest));
    }
    if (engine::Image* fill = progressFillImage.Get()) {
        fill->SetFillAmount(total > 0 ? 1.0f - static_cast<float>(rest) / static_cast<float>(total)
                                      : 0.0f);
    }
}

// Shows the full time first and then one value a second: for 3 seconds it shows 3, waits, 2,
// waits, 1, waits, 0. With 0 seconds the loop body never runs. The routine is started on this
// object and is cut off by StopAllRoutines once the tooltip is tapped.
engine::Routine TutorialStep7Controller::TooltipSequence(int32_t seconds) {
    Show(fakeUpgradeTooltipObject.Get(), true);
    Show(fakeUpgradeBgImage ? fakeUpgradeBgImage->gameObject() : nullptr, true);
    Show(fakeUpgradeInProgress.Get(), true);
    Show(fakeUpgradeFinished.Get(), false);
    ShowTime(seconds, seconds);
    // The player watches the whole wait, in real time, whatever the game's pace.
    for (int32_t rest = seconds - 1; rest >= 0; --rest) {
        co_await engine::WaitRealtime(1.0);
        ShowTime(rest, seconds);
    }
    co_await engine::WaitRealtime(FinishedViewDelay);
    WindowHelpers::PlaySound("promotion");
    Show(fakeUpgradeInProgress.Get(), false);
    Show(fakeUpgradeFinished.Get(), true);
    co_await engine::WaitRealtime(PopupDelay);
    Show(arrow.Get(), true);
    ShowPopup(popup.Get(), "tutorial_step_6", false);
    // The overlay is active during the countdown too, and taps on it already go to Darken with
    // this flag. It is reset so that it agrees with the light state set next.
    darkerBlend = false;
    SetLight(circleBlend.Get());
    ShowHole(circleBlend.Get(), Hole);
    Show(upgradeTooltipButtonObject ? upgradeTooltipButtonObject->gameObject() : nullptr, true);
}

void TutorialStep7Controller::OnCircleBlendClicked() {
    Darken(circleBlend.Get(), darkerBlend);
}

void TutorialStep7Controller::OnUpgradeTooltipClicked() {
    WindowHelpers::PlaySound("tooltip_click");
    FakeTooltips::SetTooltipLayerVisible(true);
    Show(circleBlend ? circleBlend->gameObject() : nullptr, false);
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
    // The tooltip is collected: its drawn copy and pointer go with it.
    Show(upgradeTooltipButtonObject ? upgradeTooltipButtonObject->gameObject() : nullptr, false);
    Show(fakeUpgradeTooltipObject.Get(), false);
    Show(arrow.Get(), false);
    // The step is recorded here piece by piece and the object is left active, because
    // ShowFakeBlend still has to run on it and switches it off at its end.
    SetTutorialMode(false);
    if (NewTutorialManager* tutorial = Tutorial()) {
        tutorial->AddCompletedStep(GetId());
    }
    // Stopping comes before starting: the other way round, the closing routine would be stopped
    // along with the countdown.
    StopAllRoutines();
    StartRoutine(ShowFakeBlend());
    OnTooltipClicked();
}

// Puts a plain dim up in place of the overlay hidden by the tap, holds it for FakeBlendTime and
// then turns off the whole step, the dim included.
engine::Routine TutorialStep7Controller::ShowFakeBlend() {
    if (engine::Image* dim = fakeBlend.Get()) {
        dim->SetAlpha(NewTutorialManager::FirstShapeFillColorAlpha);
        dim->gameObject()->SetActive(true);
    }
    co_await engine::Wait(FakeBlendTime);
    gameObject()->SetActive(false);
}

void TutorialStep7Controller::OnTooltipClicked() {
    WindowHelpers::PlaySound("collect");
    // Set ahead of the dispatch, so that whatever handles the event finds the flag already up.
    GameManager::ShortTimeOfPrestigeAnimation = true;
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->DispatchSectorUpgradeFinish(MapId(), TutorialStep5Controller::SectorId, false);
    } else {
        GameManager::LogEmptySlot("EventManager", "DispatchSectorUpgradeFinish");
    }
}

void TutorialStep7Controller::SkipTutorial() {
    ShowMapCompleteTutorialWindow();
}

TutorialStep7Controller* TutorialStep7Controller::BuildTemplate(engine::Transform* parent) {
    engine::RectTransform* root = TutorialTemplates::StepRoot(parent, "TutorialStep7");
    const engine::Vec2 anchor = FakeTooltips::Anchor;
    engine::Image* dim = TutorialTemplates::Dim(root, "fakeBlend");
    engine::Spotlight* overlay = TutorialTemplates::Overlay(
        root, "circleBlend", anchor, {0.0f, TutorialStep5Controller::OverlayY}, Hole,
        FakeTooltips::WideHole);
    FakeTooltips::Upgrade fake = FakeTooltips::RunningUpgrade(root, anchor);
    engine::Button* copy =
        FakeTooltips::Copy(root, "upgradeTooltipButtonObject", anchor, FakeTooltips::WideSize);
    engine::GameObject* arrow = FakeTooltips::UpArrow(root, anchor);
    TutorialPopup* popup =
        TutorialPopup::BuildTemplate(root, "popup", {0.5f, 0.5f}, {0.0f, -180.0f});

    // The component is added once the parts exist, and its refs are filled before the taps are
    // bound and the root is switched off. A part left out here would be skipped silently at run
    // time, since the refs are tested before use.
    auto* step = root->gameObject()->AddComponent<TutorialStep7Controller>();
    step->popup = engine::Ref<TutorialPopup>(popup);
    step->circleBlend = engine::Ref<engine::Spotlight>(overlay);
    step->arrow = engine::Ref<engine::GameObject>(arrow);
    step->upgradeTooltipButtonObject = engine::Ref<engine::Button>(copy);
    step->fakeBlend = engine::Ref<engine::Image>(dim);
    step->fakeUpgradeTooltipObject = engine::Ref<engine::GameObject>(fake.root);
    step->fakeUpgradeBgImage = engine::Ref<engine::Image>(fake.background);
    step->fakeUpgradeInProgress = engine::Ref<engine::GameObject>(fake.inProgress);
    step->fakeUpgradeFinished = engine::Ref<engine::GameObject>(fake.finished);
    step->progressFillImage = engine::Ref<engine::Image>(fake.progressFill);
    step->upgradeInProgressTimeText = engine::Ref<engine::Text>(fake.time);
    TutorialTemplates::Bind(overlay->gameObject()->GetComponent<engine::Button>(), step,
                            &TutorialStep7Controller::OnCircleBlendClicked);
    TutorialTemplates::Bind(copy, step, &TutorialStep7Controller::OnUpgradeTooltipClicked);
    step->BindSkip(popup);
    root->gameObject()->SetActive(false);
    return step;
}

}  // namespace game
