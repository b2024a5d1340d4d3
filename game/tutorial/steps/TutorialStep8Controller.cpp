/*
 * Leads the player from a newly opened location's window into that location, in two parts.
 * StartStep fades in a dim behind the first popup; a tap on the dim calls StartStep2, which swaps
 * it for an overlay with a hole around a copy of the window's explore button. From then on taps
 * beside the copy only go to Darken, while a tap on the copy completes the step and loads the
 * scene. currentStep tells the two parts apart, as both backgrounds share one tap handler.
 */
#include "game/tutorial/steps/TutorialStep8Controller.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Spotlight.h"
#include "game/core/GameManager.h"
#include "game/map/MapController.h"
#include "game/save/PlayerManager.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/TargetCopy.h"
#include "game/tutorial/TutorialPopup.h"
#include "game/tutorial/TutorialTemplates.h"

namespace game {

void TutorialStep8Controller::StartStep() {
    SetTutorialMode(true);
    gameObject()->SetActive(true);
    // Everything of the second part is put away first, so that starting the step again after it
    // had reached StartStep2 begins cleanly with the first popup.
    if (engine::Button* go = gotoGreenhouseButtonObject.Get()) {
        go->gameObject()->SetActive(false);
    }
    if (engine::Spotlight* overlay = circleBlend.Get()) {
        overlay->gameObject()->SetActive(false);
    }
    if (TutorialPopup* p = popup2.Get()) {
        p->Hide();
    }
    currentStep = 1;
    if (engine::Image* dim = fakeBlendImage.Get()) {
        // Alpha is zeroed before the image is activated, otherwise it could show at its old
        // strength before the fade begins.
        dim->SetAlpha(0.0f);
        dim->gameObject()->SetActive(true);
        // The tween's callback holds a ref instead of the raw pointer and tests it at each call,
        // since the image may be gone before the fade ends.
        engine::Ref<engine::Image> ref(dim);
        // An earlier fade on the same image is ended first; two running at once would both write
        // its alpha.
        engine::Tweens::Kill(dim);
        engine::Tweens::Value(dim, 0.0f, NewTutorialManager::FirstShapeFillColorAlpha,
                              NewTutorialManager::TutorialBackgroundAnimationTime, [ref](float a) {
                                  if (engine::Image* i = ref.Get()) {
                                      i->SetAlpha(a);
                                  }
                              });
    }
    ShowPopup(popup.Get(), "tutorial_step_7a", true, true);
}

void TutorialStep8Controller::StartStep2() {
    if (engine::Image* dim = fakeBlendImage.Get()) {
        dim->gameObject()->SetActive(false);
    }
    if (TutorialPopup* p = popup.Get()) {
        p->Hide();
    }
    // Set to 2 so that later taps on the background go to Darken instead of running this part
    // again.
    currentStep = 2;
    engine::Spotlight* overlay = circleBlend.Get();
    if (engine::Button* go = gotoGreenhouseButtonObject.Get()) {
        // The real button is found by its path under the step's parent, so renaming either object
        // in the window breaks the lookup. Without a parent, null is handed to Stand as the
        // target.
        engine::GameObject* explore =
            gameObject()->parentObject() != nullptr
                ? gameObject()->parentObject()->FindChild("Panel/ExploreButton")
                : nullptr;
        TargetCopy::Stand(go->gameObject(), explore,
                          overlay != nullptr ? overlay->rectTransform() : nullptr, nullptr, Hole);
        go->gameObject()->SetActive(true);
    }
    if (overlay != nullptr) {
        overlay->gameObject()->SetActive(true);
    }
    ShowPopup(popup2.Get(), "tutorial_step_7b", false);
    SetLight(overlay);
    ShowHole(overlay, Hole);
}

// While currentStep is still 0, before StartStep, a tap does nothing.
void TutorialStep8Controller::OnCircleBlendClicked() {
    if (currentStep == 1) {
        StartStep2();
    } else if (currentStep == 2) {
        Darken(circleBlend.Get(), darkerBlend);
    }
}

void TutorialStep8Controller::GotoGreenhouse() {
    Complete();
    // The global map, sector and location ids are all set before the scene load is asked for, so
    // that the load finds them in place. Without a player manager the map id keeps its earlier
    // value; the sector is fixed for this tour.
    if (PlayerManager* player = GameManager::PlayerManager.Get()) {
        GameManager::MapId = player->GetMapId();
    }
    GameManager::SectorId = "sector_46";
    GameManager::LocationId = LocationId;
    // The tour's second scene: no energy is paid, no sound played.
    if (MapController* map = GameManager::MapController.Get()) {
        map->LoadHOScene(LocationId);
    } else {
        GameManager::LogEmptySlot("MapController", "LoadHOScene");
    }
}

void TutorialStep8Controller::SkipTutorial() {
    ShowMapCompleteTutorialWindow();
}

TutorialStep8Controller* TutorialStep8Controller::BuildTemplate(engine::Transform* windowRoot) {
    engine::RectTransform* root = TutorialTemplates::StepRoot(windowRoot, "TutorialStep8");
    const engine::Vec2 centre{0.5f, 0.5f};
    engine::Image* dim = TutorialTemplates::Dim(root, "fakeBlendImage");
    dim->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    // Over the window's explore button at its bottom.
    const engine::Vec2 exploreAt{0.0f, -330.0f};
    // The overlay and the copy are built around the same point. It is only a starting place:
    // StartStep2 passes both to Stand together with the real button.
    engine::Spotlight* overlay =
        TutorialTemplates::Overlay(root, "circleBlend", centre, exploreAt, Hole, {630.0f, 170.0f});
    engine::Button* go = TutorialTemplates::Copy(root, "gotoGreenhouseButtonObject", "button_green",
                                                 centre, exploreAt, {420.0f, 112.0f});
    TutorialPopup* popup = TutorialPopup::BuildTemplate(root, "popup", centre, {0.0f, 0.0f});
    // Above the location's name, which the go copy's part leaves readable.
    TutorialPopup* popup2 = TutorialPopup::BuildTemplate(root, "popup2", centre, {0.0f, 10.0f});

    auto* step = root->gameObject()->AddComponent<TutorialStep8Controller>();
    step->popup = engine::Ref<TutorialPopup>(popup);
    step->popup2 = engine::Ref<TutorialPopup>(popup2);
    step->circleBlend = engine::Ref<engine::Spotlight>(overlay);
    step->gotoGreenhouseButtonObject = engine::Ref<engine::Button>(go);
    step->fakeBlendImage = engine::Ref<engine::Image>(dim);
    // The dim takes the taps of the first part and the overlay those of the second, so both are
    // bound to the one handler that looks at currentStep.
    for (engine::Component* tapped :
         {static_cast<engine::Component*>(overlay), static_cast<engine::Component*>(dim)}) {
        TutorialTemplates::Bind(tapped->gameObject()->GetComponent<engine::Button>(), step,
                                &TutorialStep8Controller::OnCircleBlendClicked);
    }
    TutorialTemplates::Bind(go, step, &TutorialStep8Controller::GotoGreenhouse);
    step->BindSkip(popup);
    step->BindSkip(popup2);
    root->gameObject()->SetActive(false);
    return step;
}

}  // namespace game
