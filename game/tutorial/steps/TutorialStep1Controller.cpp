/*
 * Guides the first tap on the map: a copy of the play button is laid over the real one, and
 * tapping the copy ends the step and loads a fixed scene. BuildTemplate wires the parts and leaves
 * the step inactive. StartStep puts the overlay up at once, and a routine adds the copy, arrow and
 * popup after a short wait. Taps on the overlay only reach Darken, so the copy is the way forward.
 * A part whose reference is empty is passed over while the rest of the step still runs.
 */
#include "game/tutorial/steps/TutorialStep1Controller.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "game/core/GameManager.h"
#include "game/map/MapController.h"
#include "game/map/tooltips/TooltipController.h"
#include "game/save/PlayerManager.h"
#include "game/services/OrvoManager.h"
#include "game/tutorial/TargetCopy.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/TutorialTemplates.h"
#include "game/ui/WindowHelpers.h"

namespace game {

namespace {

// The scene is fixed here and not read from what the map has selected. The location goes both to
// GameManager and to LoadHOScene, so one constant keeps the two equal.
constexpr const char* kTutorialLocation = "lucys_trunk";
constexpr const char* kTutorialSector = "sector_46";

void SetTooltipsVisible(bool visible) {
    if (TooltipController* tooltips = GameManager::TooltipController.Get()) {
        tooltips->ForceVisibility(visible);
    } else {
        GameManager::LogEmptySlot("TooltipController", "ForceVisibility");
    }
}

}  // namespace

void TutorialStep1Controller::StartStep() {
    if (OrvoManager* orvo = GameManager::OrvoManager.Get()) {
        orvo->ReportTutorialStart();
    } else {
        GameManager::LogEmptySlot("OrvoManager", "ReportTutorialStart");
    }
    SetTutorialMode(true);
    gameObject()->SetActive(true);
    SetTooltipsVisible(false);
    if (engine::GameObject* a = arrow.Get()) {
        a->SetActive(false);
    }
    if (engine::Button* copy = superPlayButton.Get()) {
        copy->gameObject()->SetActive(false);
    }
    // The overlay is up for the whole wait while the copy and arrow stay hidden, so for the first
    // 0.5 there is no copy to tap.
    if (engine::Spotlight* overlay = circleBlend.Get()) {
        overlay->SetCutout({1.0f, 1.0f});
        overlay->gameObject()->SetActive(true);
    }
    StartRoutine(StartStepWithDelay());
}

// References are read after the wait and not carried across it, so no pointer fetched before the
// suspension is used once the routine resumes.
engine::Routine TutorialStep1Controller::StartStepWithDelay() {
    co_await engine::Wait(StartDelayTime);
    if (engine::Button* copy = superPlayButton.Get()) {
        engine::Spotlight* overlay = circleBlend.Get();
        engine::GameObject* a = arrow.Get();
        // The copy is placed while still hidden; activated first, it could show at its template
        // position. A missing overlay or arrow is passed as null.
        TargetCopy::Stand(copy->gameObject(), realSuperPlayButton.Get(),
                          overlay != nullptr ? overlay->rectTransform() : nullptr,
                          a != nullptr ? engine::RectTransform::Of(a->transform()) : nullptr, Hole);
        copy->gameObject()->SetActive(true);
    }
    if (engine::GameObject* a = arrow.Get()) {
        a->SetActive(true);
    }
    ShowPopup(popup.Get(), "tutorial_step_1", false);
    SetLight(circleBlend.Get());
    ShowHole(circleBlend.Get(), Hole);
}

void TutorialStep1Controller::OnCircleBlendClicked() {
    Darken(circleBlend.Get(), darkerBlend);
}

void TutorialStep1Controller::FinishStep() {
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
    Complete();
}

// Closes the step before asking for the scene, so the step is completed even when no MapController
// is there and the load is only logged.
void TutorialStep1Controller::OnSuperPlayButtonClicked() {
    WindowHelpers::PlaySound("button_click");
    FinishStep();
    PlayerManager* player = GameManager::PlayerManager.Get();
    // Without a player the old MapId stays, while sector and location are overwritten regardless.
    // All three are set before LoadHOScene, so they are in place when the load begins.
    if (player != nullptr) {
        GameManager::MapId = player->GetMapId();
    }
    GameManager::SectorId = kTutorialSector;
    GameManager::LocationId = kTutorialLocation;
    // The first play is the tutorial's: no energy is paid for it.
    if (MapController* map = GameManager::MapController.Get()) {
        map->LoadHOScene(kTutorialLocation);
    } else {
        GameManager::LogEmptySlot("MapController", "LoadHOScene");
    }
}

void TutorialStep1Controller::SkipTutorial() {
    ShowMapCompleteTutorialWindow();
}

// Stores realSuperPlay without reading its position; the copy is aligned to it when the step runs,
// so the coordinates below are only starting values.
TutorialStep1Controller* TutorialStep1Controller::BuildTemplate(engine::Transform* parent,
                                                                engine::GameObject* realSuperPlay) {
    engine::RectTransform* root = TutorialTemplates::StepRoot(parent, "TutorialStep1");
    // Over the map's play button at the bottom centre; the hole frames it.
    const engine::Vec2 anchor{0.5f, 0.0f};
    const engine::Vec2 target{0.0f, 93.0f};
    engine::Spotlight* overlay =
        TutorialTemplates::Overlay(root, "circleBlend", anchor, target, Hole, {470.0f, 180.0f});
    engine::Button* copy = TutorialTemplates::Copy(root, "superPlayButton", "hud_button_green",
                                                   anchor, target, {380.0f, 120.0f});
    // Shares the button's anchor: at y 245 the arrow is 152 above the target's 93, and the popup
    // at 480 is 387 above it.
    engine::GameObject* arrow = TutorialTemplates::Arrow(root, "arrow", anchor, {0.0f, 245.0f});
    TutorialPopup* popup = TutorialPopup::BuildTemplate(root, "popup", anchor, {0.0f, 480.0f});

    auto* step = root->gameObject()->AddComponent<TutorialStep1Controller>();
    step->popup = engine::Ref<TutorialPopup>(popup);
    step->circleBlend = engine::Ref<engine::Spotlight>(overlay);
    step->superPlayButton = engine::Ref<engine::Button>(copy);
    step->arrow = engine::Ref<engine::GameObject>(arrow);
    step->realSuperPlayButton = engine::Ref<engine::GameObject>(realSuperPlay);
    TutorialTemplates::Bind(overlay->gameObject()->GetComponent<engine::Button>(), step,
                            &TutorialStep1Controller::OnCircleBlendClicked);
    TutorialTemplates::Bind(copy, step, &TutorialStep1Controller::OnSuperPlayButtonClicked);
    step->BindSkip(popup);
    // Turned off last, once everything is bound, so the step stays out of sight until StartStep.
    root->gameObject()->SetActive(false);
    return step;
}

}  // namespace game
