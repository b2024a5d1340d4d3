/*
 * Points a copy of the explore button at the first story of a location and turns a tap on it into
 * that story's loading. BuildTemplate creates the overlay, copy and popup, wires their taps to the
 * step and leaves the root inactive. StartStep hands all three to the shared start over the
 * explore button. From there a tap on the overlay goes to Darken, and a tap on the copy ends the
 * step, stores the destination in GameManager and asks the map controller for the cutscene.
 */
#include "game/tutorial/steps/TutorialStep15Controller.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "game/core/GameManager.h"
#include "game/map/MapController.h"
#include "game/save/PlayerManager.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/TutorialTemplates.h"

namespace game {

void TutorialStep15Controller::StartStep() {
    StartOverExploreButton(gotoRailwayTowerButton.Get(), circleBlend.Get(), popup.Get(),
                           "tutorial_step_14", Hole);
}

void TutorialStep15Controller::OnCircleBlendClicked() {
    Darken(circleBlend.Get(), darkerBlend);
}

void TutorialStep15Controller::GotoRailwayTower() {
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
    Complete();
    // Without a player manager MapId keeps its earlier value and the loading still goes on.
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        GameManager::MapId = player->GetMapId();
    } else {
        GameManager::LogEmptySlot("PlayerManager", "GetMapId");
    }
    // Whatever sector the map had selected: the story lives in the first one.
    GameManager::SectorId = "sector_46";
    // The same id is stored and passed to LoadCutscene, so the two agree.
    GameManager::LocationId = LocationId;
    if (MapController* map = GameManager::MapController.Get()) {
        map->LoadCutscene(LocationId);
    } else {
        GameManager::LogEmptySlot("MapController", "LoadCutscene");
    }
}

void TutorialStep15Controller::SkipTutorial() {
    ShowMapCompleteTutorialWindow();
}

TutorialStep15Controller* TutorialStep15Controller::BuildTemplate(engine::Transform* windowRoot) {
    engine::RectTransform* root = TutorialTemplates::StepRoot(windowRoot, "TutorialStep15");
    const engine::Vec2 centre{0.5f, 0.5f};
    // Over the window's explore button at its bottom; moved onto it at the start.
    const engine::Vec2 exploreAt{0.0f, -330.0f};
    // Overlay and copy share an anchor and a position, so they line up before StartStep moves
    // them. With both centred there, 630 by 170 around 420 by 112 leaves 105 at each side and 29
    // above and below.
    engine::Spotlight* overlay =
        TutorialTemplates::Overlay(root, "circleBlend", centre, exploreAt, Hole, {630.0f, 170.0f});
    engine::Button* copy = TutorialTemplates::Copy(root, "gotoRailwayTowerButton", "button_green",
                                                   centre, exploreAt, {420.0f, 112.0f});
    // Above the location's name, which stays readable beside the go copy.
    TutorialPopup* popup = TutorialPopup::BuildTemplate(root, "popup", centre, {0.0f, 10.0f});

    auto* step = root->gameObject()->AddComponent<TutorialStep15Controller>();
    step->popup = engine::Ref<TutorialPopup>(popup);
    step->circleBlend = engine::Ref<engine::Spotlight>(overlay);
    step->gotoRailwayTowerButton = engine::Ref<engine::Button>(copy);
    TutorialTemplates::Bind(overlay->gameObject()->GetComponent<engine::Button>(), step,
                            &TutorialStep15Controller::OnCircleBlendClicked);
    TutorialTemplates::Bind(copy, step, &TutorialStep15Controller::GotoRailwayTower);
    step->BindSkip(popup);
    root->gameObject()->SetActive(false);
    return step;
}

}  // namespace game
