/*
 * Runs a puzzle between two videos as one forward chain of stages: intro video, two dialogs, the
 * crowbar on the door, the wood and the rake, the rake on the cobweb, then a closing dialog and
 * video. Handlers test stage_ first, so late or repeated callbacks fall through, and the stage
 * must be set before starting anything that may call back at once. Both tools share one drag
 * cycle: LiftFromSlot hands the item to a finger, Regrab picks it up again, and ReturnToSlot sends
 * a missed drop home. A running tutorial step is told of progress along the way; without one the
 * story goes on alone.
 */
#include "game/story/scripted/Cutscene01Part2Controller.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Collider2D.h"
#include "engine/input/Gestures.h"
#include "engine/input/Selectable.h"
#include "engine/input/Selector.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoPlayer.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/story/CutsceneLoader.h"
#include "game/story/dialog/CutsceneDialogs.h"
#include "game/story/scripted/AbstractCusceneController.h"
#include "game/story/scripted/Cutscene01Part1Controller.h"
#include "game/story/scripted/CutsceneCheckItemsCollision.h"
#include "game/story/scripted/ScriptedCutscene.h"
#include "game/tutorial/NewTutorialManager.h"
#include "game/tutorial/steps/TutorialStep15AndHalfController.h"
#include "game/tutorial/windows/CompleteTutorialWindow.h"
#include "game/ui/components/ButtonPress.h"

#include <cmath>

namespace game::Cutscene {

namespace {

void SetShown(engine::GameObject* go, bool shown) {
    if (go != nullptr) {
        go->SetActive(shown);
    }
}

// A null object or one without a collider is passed over, so a scene that lacks a piece still
// runs.
void SetCollider(engine::GameObject* go, bool on) {
    if (go != nullptr) {
        if (auto* collider = go->GetComponent<engine::Collider2D>()) {
            collider->SetEnabled(on);
        }
    }
}

// An empty reference becomes null, which SetShown and SetCollider accept.
engine::GameObject* ObjectOf(const engine::Ref<engine::Transform>& t) {
    return t ? t->gameObject() : nullptr;
}

}  // namespace

// ---- opening ----

void Cutscene01Part2Controller::Awake() {
    if (!cutsceneLoader) {
        cutsceneLoader =
            engine::Ref<CutsceneLoader>(engine::GameObject::FindObjectOfType<CutsceneLoader>(true));
    }
}

void Cutscene01Part2Controller::Start() {
    Cutscene01Part1Controller::SizeCameras(hudCamera.Get());
    ScriptedCutscene::PlayLocationMusic();
    SetHudMask(true);
    SetShown(botonPanel.Get(), false);
    stage_ = Stage::IntroVideo;
    // With no player there is no end event to wait for, so the opening moves straight on to the
    // first dialog.
    engine::VideoPlayer* player = videoPlayer.Get();
    if (player == nullptr) {
        engine::Log::Error("story \"{}\": no video player", GameManager::LocationId);
        OnFirstVideoEnd();
        return;
    }
    player->gameObject()->SetActive(true);
    ScriptedCutscene::PlayVideo(*player, 0, videoEndSub_, videoErrorSub_,
                                [this] { OnFirstVideoEnd(); });
}

void Cutscene01Part2Controller::OnFirstVideoEnd() {
    SetShown(blurBlend.Get(), true);
    SetHudMask(false);
    if (engine::VideoPlayer* player = videoPlayer.Get()) {
        player->gameObject()->SetActive(false);
    }
    SetShown(dialog.Get(), true);
    SetShown(videoBlend.Get(), false);
    // Just the first puzzle object appears behind the first dialog; PreparePuzzle brings in the
    // others.
    if (!puzzleObjects.empty()) {
        SetShown(puzzleObjects.front().Get(), true);
    }
    SetShown(closedDoor.Get(), true);
    SetShown(chainOn.Get(), true);
    SetShown(chainOff.Get(), false);
    // The same two subscriptions are filled again for the closing video, so the intro's callbacks
    // are let go here.
    videoEndSub_.Reset();
    videoErrorSub_.Reset();
    // Must come before PlayDialog: a missing dialog calls back at once, and OnFirstDialogComplete
    // would ignore that call under the old stage and leave the story stuck.
    stage_ = Stage::FirstDialog;
    Cutscene01Part1Controller::PlayDialog(cutsceneDialogs.Get(), 0,
                                          [this] { OnFirstDialogComplete(); });
}

void Cutscene01Part2Controller::OnFirstDialogComplete() {
    // The panel's button keeps calling back after the last line.
    if (stage_ != Stage::FirstDialog) {
        return;
    }
    SetShown(botonPanel.Get(), true);
    PreparePuzzle();
    if (::game::CutsceneDialogs* presenter = cutsceneDialogs.Get()) {
        presenter->gameObject()->SetActive(true);
    }
    // Again set before its dialog starts, since OnSecondDialogComplete may run inside PlayDialog.
    stage_ = Stage::SecondDialog;
    // The action is in place early, but UseCrowbar ignores it until the stage is CrowbarArmed, so
    // presses during the second dialog do nothing.
    if (::game::ButtonPress* press = buttonPress.Get()) {
        press->OnAction = [this] { UseCrowbar(); };
    }
    Cutscene01Part1Controller::PlayDialog(cutsceneDialogs.Get(), 1,
                                          [this] { OnSecondDialogComplete(); });
}

// Shows the whole list first and then hides single pieces; the other way round, a piece that is
// also in the list would come back. The wood and rake colliders start off and are switched on one
// after the other, by OpenDoor and OnWoodSelected.
void Cutscene01Part2Controller::PreparePuzzle() {
    for (const auto& object : puzzleObjects) {
        SetShown(object.Get(), true);
    }
    SetShown(rakeInventoryObject.Get(), false);
    SetShown(hit.Get(), false);
    SetShown(woodOnObject.Get(), true);
    SetCollider(woodOnObject.Get(), false);
    SetShown(woodOffObject.Get(), false);
    SetCollider(rakeObject.Get(), false);
    SetShown(closedDoor.Get(), true);
    SetShown(chainOn.Get(), true);
    SetShown(chainOff.Get(), false);
    SetShown(bottomPanel.Get(), false);
    SetShown(ObjectOf(crowbarTransform), false);
    SetShown(comet.Get(), false);
    // One subscription serves both the wood and the rake and lasts until OnDestroy; listenWood_
    // and listenRake_ decide which of them is heard.
    if (engine::Selector* selector = tapSelect.Get()) {
        selectSub_ = selector->selected.Subscribe(
            [this](engine::Selectable* selectable) { OnSelected(selectable); });
    }
}

void Cutscene01Part2Controller::OnSecondDialogComplete() {
    if (stage_ != Stage::SecondDialog) {
        return;
    }
    SetShown(blurBlend.Get(), false);
    SetShown(bottomPanel.Get(), true);
    if (::game::CutsceneDialogs* presenter = cutsceneDialogs.Get()) {
        presenter->gameObject()->SetActive(false);
    }
    stage_ = Stage::CrowbarArmed;
    ShowTutorialStep();
}

// ---- the tutorial's cutscene step ----

::game::TutorialStep15AndHalfController* Cutscene01Part2Controller::RunningTutorialStep() const {
    // Null means there is no step to inform: no manager, a finished step or an inactive one.
    // Callers then skip their tutorial calls. The state is asked afresh each time because the step
    // can end between two calls.
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    if (tutorial == nullptr) {
        return nullptr;
    }
    if (tutorial->IsTutorialCompleted(std::string(NewTutorialManager::Step15AndHalfId))) {
        return nullptr;
    }
    // A registered step that never started (its step before not done) leaves
    // the story its own way.
    ::game::TutorialStep15AndHalfController* step = tutorial->Step15AndHalf.Get();
    return step != nullptr && step->gameObject()->activeSelf() ? step : nullptr;
}

void Cutscene01Part2Controller::ShowTutorialStep() {
    NewTutorialManager* tutorial = GameManager::NewTutorialManager.Get();
    if (tutorial == nullptr) {
        GameManager::LogEmptySlot("NewTutorialManager", "InitStep15AndHalf");
        return;
    }
    tutorial->InitStep15AndHalf(
        engine::GameObject::FindObjectOfType<::game::TutorialStep15AndHalfController>(true));
    // The step starts only when it is still open itself and "step15" is already done; otherwise no
    // hand is shown and the puzzle is played without it.
    if (!tutorial->IsTutorialCompleted(::game::TutorialStep15AndHalfController::GetIdStatic()) &&
        tutorial->IsTutorialCompleted("step15")) {
        if (::game::TutorialStep15AndHalfController* step = tutorial->Step15AndHalf.Get()) {
            step->StartStep();
            // Any finger on the screen, the first press on the bag too, stops
            // the hand until a missed drop brings it back.
            handSub_ = engine::Gestures::Get().fingerDown.Subscribe([this](const engine::Finger&) {
                // The subscription lasts until the door opens, so the stage is tested on every
                // press.
                if (stage_ != Stage::CrowbarArmed) {
                    return;
                }
                if (::game::TutorialStep15AndHalfController* running = RunningTutorialStep()) {
                    running->DeactivateHandAnimation();
                    running->DeactivateHand();
                }
            });
        }
    }
}

// ---- the crowbar ----

void Cutscene01Part2Controller::UseCrowbar() {
    // The stage stays CrowbarArmed during the whole drag, through missed drops too, and changes
    // only in OpenDoor.
    if (stage_ != Stage::CrowbarArmed) {
        return;
    }
    engine::GameObject* crowbar = ObjectOf(crowbarTransform);
    LiftFromSlot(crowbar);
    // With the stage unchanged, the test above would let a second press through, so the action
    // itself is removed.
    if (::game::ButtonPress* press = buttonPress.Get()) {
        press->OnAction = nullptr;
    }
    fingerUpSub_ = engine::Gestures::Get().fingerUp.Subscribe(
        [this](const engine::Finger&) { OnCrowbarFingerUp(); });
    fingerDownSub_ = engine::Gestures::Get().fingerDown.Subscribe(
        [this](const engine::Finger& finger) { OnCrowbarFingerDown(finger); });
}

// Lets a crowbar that is lying or still flying back be caught again before it reaches the slot.
void Cutscene01Part2Controller::OnCrowbarFingerDown(const engine::Finger& finger) {
    Regrab(ObjectOf(crowbarTransform), finger);
}

void Cutscene01Part2Controller::OnCrowbarFingerUp() {
    const CutsceneCheckItemsCollision* check = checkItemsCollision.Get();
    // Any tagged target counts: the door need not be the object touched.
    if (check != nullptr && check->IsCollision) {
        OpenDoor();
        return;
    }
    // A miss keeps both finger subscriptions, so the next press can try again. The hand comes back
    // on landing, not at the release, so it does not point at an item still in the air.
    ReturnToSlot(ObjectOf(crowbarTransform), [this] {
        if (::game::TutorialStep15AndHalfController* step = RunningTutorialStep()) {
            step->ActivateHand();
            step->ActivateHandAnimation();
        }
    });
}

// Ends the crowbar's part and opens the wood's. Input is cut off first, then the crowbar is freed
// and hidden, and the tutorial hears of it last, when the stage and the scene already show the new
// state.
void Cutscene01Part2Controller::OpenDoor() {
    PlaySound("combo");
    fingerUpSub_.Reset();
    handSub_.Reset();
    SetShown(chainOff.Get(), true);
    SetShown(chainOn.Get(), false);
    engine::GameObject* crowbar = ObjectOf(crowbarTransform);
    if (crowbar != nullptr) {
        // A return flight may still be running and must not go on moving the hidden crowbar.
        engine::Tweens::Kill(crowbar->transform());
        // The selector is released only if it holds the crowbar; a selection of something else is
        // left alone.
        if (tapSelect && tapSelect->current() != nullptr &&
            tapSelect->current()->gameObject() == crowbar) {
            tapSelect->DeselectHard();
        }
    }
    SetShown(crowbar, false);
    SetShown(closedDoor.Get(), false);
    SetSlotBackground(inventoryOffSprite);
    // Lifting the crowbar hid the icon; it returns with the rake's sprite while the slot's button
    // stays disabled, so it cannot be pressed yet.
    ShowIcon(true);
    if (engine::Transform* icon = iconImageTransform.Get()) {
        if (auto* image = icon->gameObject()->GetComponent<engine::Image>()) {
            image->SetSprite(rakeInventorySprite);
        }
    }
    if (engine::Button* hintB = hintButton.Get()) {
        hintB->gameObject()->SetActive(true);
    }
    // The collider makes the wood selectable and the flag makes OnSelected react to it; both are
    // needed.
    SetCollider(woodOnObject.Get(), true);
    listenWood_ = true;
    // With both tool flags false the hint points at the rake; OnRakeSelected turns it back to the
    // door.
    useCrowbarOnTheDor = false;
    SetShown(hit.Get(), false);
    fingerDownSub_.Reset();
    stage_ = Stage::WoodAndRake;
    if (::game::TutorialStep15AndHalfController* step = RunningTutorialStep()) {
        step->FinishStep2();
        step->StartStep3();
    }
}

// ---- the wood and the rake ----

void Cutscene01Part2Controller::OnSelected(engine::Selectable* selectable) {
    // A selection signal may carry no object; that is ignored like a tap on anything but the wood
    // or rake.
    engine::GameObject* go = selectable != nullptr ? selectable->gameObject() : nullptr;
    if (go == nullptr) {
        return;
    }
    if (listenWood_ && go == woodOnObject.Get()) {
        OnWoodSelected();
    } else if (listenRake_ && go == rakeObject.Get()) {
        OnRakeSelected();
    }
}

// Swaps the wood for its moved version and only then makes the rake selectable, so the rake cannot
// be taken first.
void Cutscene01Part2Controller::OnWoodSelected() {
    if (stage_ != Stage::WoodAndRake || !listenWood_) {
        return;
    }
    listenWood_ = false;
    SetShown(woodOnObject.Get(), false);
    SetShown(woodOffObject.Get(), true);
    SetCollider(rakeObject.Get(), true);
    listenRake_ = true;
}

void Cutscene01Part2Controller::OnRakeSelected() {
    if (stage_ != Stage::WoodAndRake || !listenRake_) {
        return;
    }
    PlaySound("ho_object");
    // From now on UseHint aims at the door instead of the rake, which has left its place.
    useRakeOnTheSpiderWeb = true;
    engine::GameObject* rake = rakeObject.Get();
    if (rake != nullptr) {
        rake->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    SetShown(hit.Get(), false);
    SetShown(rake, false);
    listenRake_ = false;
    // Set before both ways on; neither a second tap on the rake nor a press on the slot acts while
    // the rake is flying.
    stage_ = Stage::RakeFlying;
    engine::GameObject* flying = rakeInventoryObject.Get();
    // Without an inventory object there is nothing to fly, so the rake counts as arrived and the
    // story goes on.
    if (flying == nullptr) {
        OnRakeInSlot();
        return;
    }
    // The flying copy starts where the scene rake lay but keeps its own z. Hiding the scene rake
    // above does not disturb this, as its transform can still be read.
    if (rake != nullptr) {
        const engine::Vec3 at = rake->transform()->position();
        flying->transform()->SetPosition({at.x, at.y, flying->transform()->position().z});
    }
    flying->SetLayer(LiftedLayer);
    // One above the HUD canvas, so the rake is drawn over the slot: a canvas order of 10 gives 11,
    // and no canvas gives 1.
    if (auto* sprite = flying->GetComponent<engine::SpriteRenderer>()) {
        sprite->SetSortingOrder(HudOrder() + 1);
    }
    flying->SetActive(true);
    engine::Transform* t = flying->transform();
    engine::Tweens::Path(t, AbstractCusceneController::FlightCurve(t->position(), IconPoint()),
                         ReturnToInventoryAnimTime, engine::PathSpeed::Even)
        .OnComplete([this] { OnRakeInSlot(); });
}

void Cutscene01Part2Controller::OnRakeInSlot() {
    PlaySound("get_book");
    SetShown(rakeInventoryObject.Get(), false);
    SetSlotBackground(inventoryOnSprite);
    if (engine::Transform* icon = iconImageTransform.Get()) {
        if (auto* image = icon->gameObject()->GetComponent<engine::Image>()) {
            image->SetSprite(rakeIconSprite);
        }
    }
    // LiftFromSlot disabled the button for the crowbar; without this the rake could not be taken
    // out.
    SetSlotButton(true);
    // From here the slot's press is handled through OnAction, and the button's earlier listeners
    // are dropped.
    if (engine::Button* button = inventoryButton.Get()) {
        button->RemoveAllListeners();
    }
    if (::game::ButtonPress* press = buttonPress.Get()) {
        press->OnAction = [this] { UseRake(); };
    }
    // The stage changes before the tutorial is told, so UseRake already accepts a press when step
    // 6 begins.
    stage_ = Stage::RakeInSlot;
    if (::game::TutorialStep15AndHalfController* step = RunningTutorialStep()) {
        step->StartStep6();
    }
}

void Cutscene01Part2Controller::UseRake() {
    if (stage_ != Stage::RakeInSlot) {
        return;
    }
    LiftFromSlot(rakeInventoryObject.Get());
    // Unlike the crowbar, the rake gets a stage of its own while dragged, and that alone turns
    // down a second press on the slot.
    stage_ = Stage::RakeArmed;
    fingerUpSub_ = engine::Gestures::Get().fingerUp.Subscribe(
        [this](const engine::Finger&) { OnRakeFingerUp(); });
    fingerDownSub_ = engine::Gestures::Get().fingerDown.Subscribe(
        [this](const engine::Finger& finger) { OnRakeFingerDown(finger); });
}

void Cutscene01Part2Controller::OnRakeFingerDown(const engine::Finger& finger) {
    Regrab(rakeInventoryObject.Get(), finger);
}

// As with the crowbar, a miss sends the item home and leaves the finger subscriptions on for
// another try, but no tutorial hand is waiting for the landing.
void Cutscene01Part2Controller::OnRakeFingerUp() {
    const CutsceneCheckItemsCollision* check = checkRakeItemCollision.Get();
    if (check != nullptr && check->IsCollision) {
        ClearCobweb();
        return;
    }
    ReturnToSlot(rakeInventoryObject.Get(), nullptr);
}

// Ends the rake's part in the same order as OpenDoor: input off, tween and selection released,
// item hidden. The slot's panel and action go too, because no further tool follows.
void Cutscene01Part2Controller::ClearCobweb() {
    PlaySound("combo");
    fingerUpSub_.Reset();
    fingerDownSub_.Reset();
    engine::GameObject* rake = rakeInventoryObject.Get();
    if (rake != nullptr) {
        engine::Tweens::Kill(rake->transform());
        if (tapSelect && tapSelect->current() != nullptr &&
            tapSelect->current()->gameObject() == rake) {
            tapSelect->DeselectHard();
        }
    }
    SetShown(rake, false);
    SetShown(scobwebObject.Get(), false);
    SetSlotBackground(inventoryOffSprite);
    SetShown(bottomPanel.Get(), false);
    SetShown(hit.Get(), false);
    if (::game::ButtonPress* press = buttonPress.Get()) {
        press->OnAction = nullptr;
    }
    stage_ = Stage::Ending;
    if (::game::TutorialStep15AndHalfController* step = RunningTutorialStep()) {
        // The ending waits for the step's last tap.
        engine::Ref<Cutscene01Part2Controller> self(this);
        // The callback holds a Ref and not this, since the step may keep it longer than the
        // controller lives; Get then gives null and nothing happens.
        step->StartStep7([self] {
            if (Cutscene01Part2Controller* c = self.Get()) {
                c->ShowEndCutscene();
            }
        });
        return;
    }
    ShowEndCutscene();
}

// ---- the ending ----

void Cutscene01Part2Controller::ShowEndCutscene() {
    // Also reached from a stored tutorial callback after a skip: once only.
    if (endingsStarted_ > 0) {
        return;
    }
    // Counted before the routine starts, so a second call arriving during the delay is turned away
    // as well.
    ++endingsStarted_;
    stage_ = Stage::Ending;
    StartRoutine(EndingRoutine());
}

// The delay leaves the cleared scene in view before the blur covers it. The stage becomes
// ClosingDialog ahead of PlayDialog, because a missing dialog 2 calls back immediately.
engine::Routine Cutscene01Part2Controller::EndingRoutine() {
    co_await engine::Wait(EndingDelay);
    SetShown(blurBlend.Get(), true);
    if (::game::CutsceneDialogs* presenter = cutsceneDialogs.Get()) {
        presenter->gameObject()->SetActive(true);
    }
    stage_ = Stage::ClosingDialog;
    Cutscene01Part1Controller::PlayDialog(cutsceneDialogs.Get(), 2,
                                          [this] { OnClosingDialogComplete(); });
}

void Cutscene01Part2Controller::OnClosingDialogComplete() {
    if (stage_ != Stage::ClosingDialog) {
        return;
    }
    if (::game::CutsceneDialogs* presenter = cutsceneDialogs.Get()) {
        presenter->gameObject()->SetActive(false);
    }
    SetShown(blurBlend.Get(), false);
    // Completion is recorded before the closing video, so it does not depend on that video
    // reaching its end.
    ScriptedCutscene::MarkCompleted();
    // OnClosingVideoEnd accepts no other stage, and it is called directly below when there is no
    // player.
    stage_ = Stage::ClosingVideo;
    engine::VideoPlayer* player = videoPlayer.Get();
    SetHudMask(true);
    SetShown(videoBlend.Get(), true);
    if (player == nullptr) {
        OnClosingVideoEnd();
        return;
    }
    player->gameObject()->SetActive(true);
    ScriptedCutscene::PlayVideo(*player, 1, videoEndSub_, videoErrorSub_,
                                [this] { OnClosingVideoEnd(); });
}

// The stage moves to Finished before anything else, so a repeated call cannot leave for the map
// twice.
void Cutscene01Part2Controller::OnClosingVideoEnd() {
    if (stage_ != Stage::ClosingVideo) {
        return;
    }
    stage_ = Stage::Finished;
    SetHudMask(false);
    if (engine::VideoPlayer* player = videoPlayer.Get()) {
        player->gameObject()->SetActive(false);
    }
    ScriptedCutscene::LeaveForMap();
}

// ---- the hint ----

void Cutscene01Part2Controller::UseHint() {
    PlaySound("hint");
    ScriptedCutscene::RefillHintButton(gameObject(), hintButton, hintImage,
                                       underHintParticleSystem1, underHintParticleSystem2,
                                       HintRefillTime);
    // Without a comet the button still refills and the sound plays, but no flight and no mark
    // follow.
    engine::GameObject* c = comet.Get();
    if (c == nullptr) {
        return;
    }
    if (const engine::Transform* from = progressParticle.Get()) {
        const engine::Vec3 at = HudPoint(*from);
        c->transform()->SetPosition({at.x, at.y, c->transform()->position().z});
    }
    c->SetActive(true);
    if (auto* p = hintParticleRenderer.Get()) {
        p->Play();
    }
    // The door (hidden once the rake is taken) stays the mark of both tools.
    engine::GameObject* target =
        useCrowbarOnTheDor || useRakeOnTheSpiderWeb ? closedDoor.Get() : rakeObject.Get();
    if (target == nullptr) {
        return;
    }
    const engine::Vec3 end = target->transform()->position();
    engine::Transform* t = c->transform();
    // Stops an earlier hint's flight, so one tween moves the comet and one landing is reported.
    engine::Tweens::Kill(t);
    engine::Tweens::Path(t, AbstractCusceneController::HintCurve(t->position(), end),
                         ReturnToInventoryAnimTime, engine::PathSpeed::Even)
        .SetEase(engine::EaseType::Linear)
        .OnComplete([this] {
            // The target is chosen again on landing because the flags may change in flight: if the
            // door opens meanwhile, the mark appears on the rake though the comet flew to the
            // door.
            engine::GameObject* mark =
                useCrowbarOnTheDor || useRakeOnTheSpiderWeb ? closedDoor.Get() : rakeObject.Get();
            OnHit(mark != nullptr ? mark->transform()->position() : engine::Vec3{});
        });
}

// Shows the mark at once and lets the comet fade from 0.5 to 0 beside it. The tutorial is moved on
// at the landing and does not wait for the fade.
void Cutscene01Part2Controller::OnHit(engine::Vec3 at) {
    if (engine::GameObject* h = hit.Get()) {
        h->transform()->SetPosition(at);
        h->SetActive(true);
    }
    engine::Tweens::Value(gameObject(), 0.5f, 0.0f, HintFadeTime, [this](float a) {
        particleTintColor.a = a;
        WriteTint();
    }).OnComplete([this] {
        // Hidden first and then given its full tint back, so the comet does not flash and the next
        // hint is visible from its start.
        SetShown(comet.Get(), false);
        particleTintColor.a = 0.5f;
        WriteTint();
    });
    ::game::TutorialStep15AndHalfController* step = RunningTutorialStep();
    // OpenDoor starts step 3 and a landed hint answers it; in any other step the hint changes
    // nothing in the tutorial.
    if (step != nullptr && step->CurrentStep() == 3) {
        step->StartStep4();
    }
}

void Cutscene01Part2Controller::WriteTint() {
    // The tint's alpha of 0.5 is the particles' own colour; 0 hides them.
    if (engine::ParticleSystem* p = hintParticleRenderer.Get()) {
        // Doubling maps the tint onto a normal alpha: 0.5 gives 1.0 and 0.1 gives 0.2.
        p->startColor.a = particleTintColor.a * 2.0f;
    }
}

// ---- calls from the tutorial step ----

void Cutscene01Part2Controller::SetTutorialObjectsCollidersState(bool enabled) {
    // Switches both colliders together without touching listenWood_ or listenRake_, so an enabled
    // rake still does nothing until the wood has been moved.
    SetCollider(rakeObject.Get(), enabled);
    SetCollider(woodOnObject.Get(), enabled);
}

void Cutscene01Part2Controller::ShowCompleteTutorialWindow() {
    if (::game::CompleteTutorialWindow* window = completeTutorialWindow.Get()) {
        window->Show();
    }
}

// ---- the slot and the dragged items ----

engine::Vec3 Cutscene01Part2Controller::HudPoint(const engine::Transform& t) const {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&t);
    engine::Canvas* canvas =
        rect != nullptr ? rect->gameObject()->GetComponentInParent<engine::Canvas>() : nullptr;
    // The HUD camera is preferred and the main camera stands in for it. A converted UI point has z
    // 0, so the callers here supply the moved object's own z.
    const engine::Camera* camera = hudCamera.Get();
    if (camera == nullptr) {
        camera = engine::Camera::main();
    }
    if (canvas == nullptr || camera == nullptr ||
        canvas->rootCanvas()->renderMode() != engine::Canvas::RenderMode::ScreenSpace) {
        return t.position();
    }
    engine::Canvas::ForceUpdateCanvases();
    const engine::Vec2 screen = canvas->rootCanvas()->CanvasToScreen().Apply(rect->WorldCenter());
    const engine::Vec2 world = camera->ScreenToWorldPoint(screen);
    return {world.x, world.y, 0.0f};
}

// Without an icon the flights end at the world origin instead of failing.
engine::Vec3 Cutscene01Part2Controller::IconPoint() const {
    const engine::Transform* icon = iconImageTransform.Get();
    return icon != nullptr ? HudPoint(*icon) : engine::Vec3{};
}

int Cutscene01Part2Controller::HudOrder() const {
    const engine::Canvas* canvas = hudCanvas.Get();
    return canvas != nullptr ? canvas->sortingOrder() : 0;
}

void Cutscene01Part2Controller::SetSlotButton(bool on) {
    if (engine::Button* button = inventoryButton.Get()) {
        // The press acts only through an enabled button.
        button->SetEnabled(on);
    }
}

void Cutscene01Part2Controller::SetSlotBackground(const engine::SpritePtr& sprite) {
    if (engine::Button* button = inventoryButton.Get()) {
        if (auto* image = button->gameObject()->GetComponent<engine::Image>()) {
            image->SetSprite(sprite);
        }
    }
}

void Cutscene01Part2Controller::ShowIcon(bool shown) {
    SetShown(ObjectOf(iconImageTransform), shown);
}

void Cutscene01Part2Controller::LiftFromSlot(engine::GameObject* item) {
    // The slot is emptied and locked even when the item is missing; the item's own steps come
    // after the null test.
    ShowIcon(false);
    SetSlotButton(false);
    if (item == nullptr) {
        return;
    }
    const engine::Vec3 at = IconPoint();
    item->transform()->SetPosition({at.x, at.y, item->transform()->position().z});
    item->SetLayer(LiftedLayer);
    if (auto* sprite = item->GetComponent<engine::SpriteRenderer>()) {
        sprite->SetSortingOrder(HudOrder() + 1);
    }
    item->SetActive(true);
    // The finger that pressed the slot carries the item.
    const auto& fingers = engine::Gestures::Get().fingers();
    // With no finger listed, index 0 is used, so the item is still handed to the selector.
    GiveToFinger(item, fingers.empty() ? 0 : fingers.front().index);
}

// Does nothing when the selector or the item's Selectable is missing; the item then stays where it
// is.
void Cutscene01Part2Controller::GiveToFinger(engine::GameObject* item, int finger) {
    engine::Selector* selector = tapSelect.Get();
    auto* selectable = item != nullptr ? item->GetComponent<engine::Selectable>() : nullptr;
    if (selector != nullptr && selectable != nullptr) {
        selector->Select(selectable, finger);
    }
}

void Cutscene01Part2Controller::Regrab(engine::GameObject* item, const engine::Finger& finger) {
    // A press on the item where it lies, also over the slot, takes it up again.
    if (item == nullptr || !item->activeInHierarchy()) {
        return;
    }
    const engine::Camera* camera = hudCamera ? hudCamera.Get() : engine::Camera::main();
    if (camera == nullptr) {
        return;
    }
    const engine::Vec2 world = camera->ScreenToWorldPoint(finger.screenPosition);
    const engine::Vec3 at = item->transform()->position();
    const float dx = world.x - at.x;
    const float dy = world.y - at.y;
    // Compares squares and so needs no root: a press 30 across and 40 up gives 2500, a distance of
    // 50, and is accepted when the radius is 50 or more.
    if (dx * dx + dy * dy <= RegrabRadius * RegrabRadius) {
        // The flight home must stop before the finger takes over, or the tween would keep pulling
        // the item to the slot.
        engine::Tweens::Kill(item->transform());
        GiveToFinger(item, finger.index);
    }
}

// Frees the item from the finger first, so dragging and tween do not both move it. A null item
// returns early and arrived is not called.
void Cutscene01Part2Controller::ReturnToSlot(engine::GameObject* item,
                                             std::function<void()> arrived) {
    if (item == nullptr) {
        return;
    }
    if (engine::Selector* selector = tapSelect.Get()) {
        if (selector->current() != nullptr && selector->current()->gameObject() == item) {
            selector->DeselectHard();
        }
    }
    engine::Transform* t = item->transform();
    const engine::Vec3 from = t->position();
    const engine::Vec3 icon = IconPoint();
    const engine::Vec3 end{icon.x, icon.y, from.z};
    const float dx = end.x - from.x;
    const float dy = end.y - from.y;
    // The time follows the distance in x and y, so near and far drops return at the same speed: an
    // offset of (300, 400) counts as 500 units.
    const double duration = std::sqrt(dx * dx + dy * dy) / ReturnToInventoryAnimVelocity;
    engine::Tweens::Kill(t);
    engine::Tweens::Move(t, end, duration)
        .SetEase(engine::EaseType::OutBounce)
        .OnComplete([done = std::move(arrived)] {
            // The rake passes no callback, so an empty one must be allowed.
            if (done) {
                done();
            }
        });
}

void Cutscene01Part2Controller::PlaySound(const char* sound) {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(sound);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
}

void Cutscene01Part2Controller::SetHudMask(bool videoPlaying) {
    ScriptedCutscene::SetHudMask(hudCamera.Get(), videoPlaying, whenVideoPlay, whenVideoNotPlay);
}

// The subscriptions and the slot's action capture this, so each is cut here; the button or a
// gesture would otherwise call into a destroyed controller.
void Cutscene01Part2Controller::OnDestroy() {
    videoEndSub_.Reset();
    videoErrorSub_.Reset();
    fingerUpSub_.Reset();
    fingerDownSub_.Reset();
    handSub_.Reset();
    selectSub_.Reset();
    if (::game::ButtonPress* press = buttonPress.Get()) {
        press->OnAction = nullptr;
    }
}

}  // namespace game::Cutscene
