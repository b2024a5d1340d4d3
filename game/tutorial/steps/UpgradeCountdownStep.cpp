/*
 * Holds the countdown and collect shared by the upgrade steps; a derived step supplies its sector,
 * its popup key and its id. StartStep hides the tooltip layer, sets the drawn parts over the
 * sector and starts TooltipSequence, which counts down and only then offers the button copy. The
 * tap on it ends in OnUpgradeTooltipClicked: the layer returns, the step is recorded, a short dim
 * is started and the finish of the upgrade is dispatched.
 */
#include "game/tutorial/steps/UpgradeCountdownStep.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/TutorialTemplates.h"
#include "game/tutorial/steps/FakeTooltips.h"
#include "game/tutorial/steps/SectorTour.h"
#include "game/ui/WindowHelpers.h"

namespace game {
namespace {

// Null is passed over, which lets the calls below hand in the content of an empty ref.
void Show(engine::GameObject* go, bool shown) {
    if (go != nullptr) {
        go->SetActive(shown);
    }
}

}  // namespace

void UpgradeCountdownStep::StartStep() {
    SetTutorialMode(true);
    gameObject()->SetActive(true);
    FakeTooltips::SetTooltipLayerVisible(false);
    // These three belong to later stages. Hiding them here also clears what an earlier run of the
    // step may have left showing.
    Show(fakeBlend ? fakeBlend->gameObject() : nullptr, false);
    Show(upgradeTooltipButtonObject ? upgradeTooltipButtonObject->gameObject() : nullptr, false);
    Show(arrow.Get(), false);
    const engine::Vec2 at = SectorTour::OverSector();
    if (engine::Spotlight* overlay = circleBlend.Get()) {
        // The overlay is up from the start, but ShowHole is not called for it until the countdown
        // has ended.
        overlay->SetCutout({1.0f, 1.0f});
        overlay->rectTransform()->SetAnchoredPosition(at);
        overlay->gameObject()->SetActive(true);
    }
    FakeTooltips::PlaceWith(
        at, {fakeUpgradeTooltipObject.Get(),
             upgradeTooltipButtonObject ? upgradeTooltipButtonObject->gameObject() : nullptr});
    // The arrow isn't placed with the others: ArrowAt works out its own spot from the shared point
    // and the tooltip's size.
    if (engine::GameObject* a = arrow.Get()) {
        engine::RectTransform::Of(a->transform())
            ->SetAnchoredPosition(FakeTooltips::ArrowAt(at, FakeTooltips::WideSize));
    }
    // Read once: the real timer runs on by itself meanwhile.
    StartTooltipSequence(SectorTour::NextUpgradeTime(Sector()));
}

void UpgradeCountdownStep::StartTooltipSequence(int32_t seconds) {
    gameObject()->SetActive(true);
    StartRoutine(TooltipSequence(seconds));
}

// Updates clock and bar from the same pair of numbers, so they can't disagree. For a total of 10
// with 4 left the fill is 1 - 0.4 = 0.6; a total of 0 leaves it empty and avoids the division.
void UpgradeCountdownStep::ShowTime(int32_t rest, int32_t total) {
    if (engine::Text* time = upgradeInProgressTimeText.Get()) {
        time->SetText(Helper::FormatTime(rest));
    }
    if (engine::Image* fill = progressFillImage.Get()) {
        fill->SetFillAmount(total > 0 ? 1.0f - static_cast<float>(rest) / static_cast<float>(total)
                                      : 0.0f);
    }
}

// With 2 seconds it shows 2 at once, 1 after a second and 0 after another, then waits
// FinishedViewDelay before the finished view and PopupDelay before the popup. With 0 seconds only
// those two delays remain.
engine::Routine UpgradeCountdownStep::TooltipSequence(int32_t seconds) {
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
    ShowPopup(popup.Get(), FinishedKey(), false);
    // Overlay taps during the countdown have already gone through Darken with this flag, so it is
    // put back to match SetLight.
    darkerBlend = false;
    SetLight(circleBlend.Get());
    ShowHole(circleBlend.Get(), Hole);
    // Shown last: until now there was no copy to tap, so the collect can't come ahead of the popup
    // and the arrow.
    Show(upgradeTooltipButtonObject ? upgradeTooltipButtonObject->gameObject() : nullptr, true);
}

void UpgradeCountdownStep::OnCircleBlendClicked() {
    Darken(circleBlend.Get(), darkerBlend);
}

void UpgradeCountdownStep::OnUpgradeTooltipClicked() {
    WindowHelpers::PlaySound("tooltip_click");
    // Undoes the hiding done in StartStep, before the finish is dispatched at the end of this
    // call.
    FakeTooltips::SetTooltipLayerVisible(true);
    Show(circleBlend ? circleBlend->gameObject() : nullptr, false);
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
    // The tooltip is collected: its drawn copy and pointer go with it.
    Show(upgradeTooltipButtonObject ? upgradeTooltipButtonObject->gameObject() : nullptr, false);
    Show(fakeUpgradeTooltipObject.Get(), false);
    Show(arrow.Get(), false);
    // Tutorial mode is ended and the id recorded directly, with the object kept active for
    // ShowFakeBlend. Turning it off here would take away the object that routine runs on.
    SetTutorialMode(false);
    if (NewTutorialManager* tutorial = Tutorial()) {
        tutorial->AddCompletedStep(GetId());
    }
    // Ends what is left of the countdown routine. It must stay ahead of StartRoutine, or the dim's
    // routine would be stopped as well and the step would never be switched off.
    StopAllRoutines();
    StartRoutine(ShowFakeBlend());
    OnTooltipClicked();
}

// Runs on while OnTooltipClicked has already sent the event. It uses Wait, not the countdown's
// WaitRealtime, and at the end deactivates the step with its dim.
engine::Routine UpgradeCountdownStep::ShowFakeBlend() {
    if (engine::Image* dim = fakeBlend.Get()) {
        dim->SetAlpha(NewTutorialManager::FirstShapeFillColorAlpha);
        dim->gameObject()->SetActive(true);
    }
    co_await engine::Wait(FakeBlendTime);
    gameObject()->SetActive(false);
}

void UpgradeCountdownStep::OnTooltipClicked() {
    WindowHelpers::PlaySound("collect");
    // Goes up before the event is sent, so that its handlers already see it.
    GameManager::ShortTimeOfPrestigeAnimation = true;
    // Neither the ids nor the selection change, unlike the town's own tooltip.
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->DispatchSectorUpgradeFinish(SectorTour::PlayerMapId(), Sector(), false);
    } else {
        GameManager::LogEmptySlot("EventManager", "DispatchSectorUpgradeFinish");
    }
}

void UpgradeCountdownStep::SkipTutorial() {
    ShowMapCompleteTutorialWindow();
}

// Fills this component's refs after Build-style creation of the root. The overlay's x of 0 is a
// placeholder, since StartStep moves it to the sector's point, and the drawn upgrade's pieces are
// kept one by one because the countdown switches them separately.
void UpgradeCountdownStep::BuildParts(engine::RectTransform* root) {
    const engine::Vec2 anchor = FakeTooltips::Anchor;
    engine::Image* dim = TutorialTemplates::Dim(root, "fakeBlend");
    engine::Spotlight* overlay = TutorialTemplates::Overlay(
        root, "circleBlend", anchor, {0.0f, SectorTour::OverlayY}, Hole, FakeTooltips::WideHole);
    FakeTooltips::Upgrade fake = FakeTooltips::RunningUpgrade(root, anchor);
    engine::Button* copy =
        FakeTooltips::Copy(root, "upgradeTooltipButtonObject", anchor, FakeTooltips::WideSize);
    engine::GameObject* pointer = FakeTooltips::UpArrow(root, anchor);
    TutorialPopup* p = TutorialPopup::BuildTemplate(root, "popup", {0.5f, 0.5f}, {0.0f, -180.0f});

    popup = engine::Ref<TutorialPopup>(p);
    circleBlend = engine::Ref<engine::Spotlight>(overlay);
    arrow = engine::Ref<engine::GameObject>(pointer);
    upgradeTooltipButtonObject = engine::Ref<engine::Button>(copy);
    fakeBlend = engine::Ref<engine::Image>(dim);
    fakeUpgradeTooltipObject = engine::Ref<engine::GameObject>(fake.root);
    fakeUpgradeBgImage = engine::Ref<engine::Image>(fake.background);
    fakeUpgradeInProgress = engine::Ref<engine::GameObject>(fake.inProgress);
    fakeUpgradeFinished = engine::Ref<engine::GameObject>(fake.finished);
    progressFillImage = engine::Ref<engine::Image>(fake.progressFill);
    upgradeInProgressTimeText = engine::Ref<engine::Text>(fake.time);
    // The overlay's tap handler sits on the Button of its own object, while the copy is itself a
    // Button and is bound directly.
    TutorialTemplates::Bind(overlay->gameObject()->GetComponent<engine::Button>(), this,
                            &UpgradeCountdownStep::OnCircleBlendClicked);
    TutorialTemplates::Bind(copy, this, &UpgradeCountdownStep::OnUpgradeTooltipClicked);
    BindSkip(p);
    root->gameObject()->SetActive(false);
}

}  // namespace game
