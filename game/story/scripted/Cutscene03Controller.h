/*
 * Declares a puzzle controller built as a chain of step methods driven by finger input. The steps
 * take no arguments and return nothing, so they fit the Handler type that OnLift, OnSelect and
 * MakeTappable accept. Shared operations such as PickUp, Fade and Advance sit apart from the
 * steps, and Fade takes a continuation to carry on with. Progress is kept in step_, and the input
 * subscriptions are members, so a listener can outlast the call that set it up.
 */
#pragma once

#include "engine/core/Routine.h"
#include "game/story/scripted/AbstractCusceneController.h"

#include <string>
#include <vector>

namespace engine {
class Canvas;
class Selectable;
class SpriteRenderer;
}  // namespace engine

namespace game {
// These two types appear below just as Ref arguments, so a declaration is enough here; code that
// calls into them needs their full headers.
class CutsceneDialogs;
class DialogWindow;
}  // namespace game

namespace game::Cutscene {

class CutsceneLoader;
class MiniDialog;

// The herbalist's cellar: thirteen moves with one held item, between an
// opening and a closing dialog.
class Cutscene03Controller : public AbstractCusceneController {
public:
    static constexpr float fadeOutTime = 0.2f;
    static constexpr float SelectRadius = 150.0f;
    static constexpr int LiftedLayer = 10;
    static constexpr int AboveHud = 4;

    // Entries are held by value, so adding or erasing can invalidate a pointer to one; keep
    // pointers of the kind EntryOf returns short-lived.
    std::vector<CutsceneIteractionElemnts> itegrationElemnt;
    engine::Ref<engine::GameObject> moveElemnt;
    engine::Ref<engine::GameObject> torch, book, key, closeBox, sceneryAfterClickBox, fabrick,
        matches, sceneryFindMatches, torch2, mandragora, emptyVeil, veilWitchMandragore, clover,
        vialWitchClover, fullVial, yellowVial, potion;
    engine::Ref<engine::Canvas> hudCanvas;
    engine::Ref<::game::CutsceneDialogs> cutsceneDialogs;
    engine::Ref<::game::DialogWindow> dialogWindow;
    engine::SpritePtr potionIco;
    engine::SpritePtr hudOn;
    engine::Ref<MiniDialog> miniDialog;
    engine::Ref<CutsceneLoader> cutsceneLoader;
    std::string assetBudleName;

    void UsesHint() override;
    void UseHudButton() override;
    void OnFingerDown(const engine::Finger& finger) override;
    void OnUseHudButton(const engine::Finger& finger) override;
    void OnMoveInvetoryComplete() override;

    void OnFingerTap(const engine::Finger& finger);
    void MiniDialogShow();
    void OnMiniDialogEnd();

    // 1-based step of the chain; 14 once the potion is taken.
    int step() const { return step_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StartDialog();
    void PrepareCutscene();
    engine::Routine EndDialog();
    void End();

    // Steps.
    void OnVialUp();
    void OnDontClickBook();
    void OnBookClick();
    void OnKeyTap();
    void OnMoveKeyComplete();
    void OnKeyPut();
    void OnSelectableBox();
    void OnTabSelectable();
    void OnFingerMatches();
    void OnMatcheInvetory();
    void OnFiredTorch();
    void OnFingerUpMondragore();
    void MandrgoraCompleteMove();
    void OnPutMandragore();
    void OnEndPutingMandragore();
    void OnPutClover();
    void OnCloverComplete();
    void OnClvePutInVail();
    void OnFullVail();
    void OnPotionComplete();
    void OnPotionPut();
    void CutSceneEnd();

    // Shared operations.
    using Handler = void (Cutscene03Controller::*)();
    // The handler is a pointer to a member of this class, passed in the form
    // &Cutscene03Controller::OnVialUp; a lambda does not convert to it.
    void OnLift(Handler handler);
    void OnSelect(Handler handler);
    void MakeTappable(engine::GameObject* go, Handler handler);
    void PickUp(engine::GameObject* go, void (Cutscene03Controller::*arrived)(), bool keepOrder);
    void DropSuccess();
    // Unlike Handler, std::function accepts a lambda with captures, so the continuation can carry
    // the object it concerns.
    void Fade(engine::GameObject* go, std::function<void()> then, bool stopHintEachStep = false);
    void ReturnCopy();
    void Advance(engine::GameObject* finished, engine::GameObject* next);
    void MakeCurrent(engine::GameObject* next);
    // The result is a pointer, so check it for null before reading the entry.
    CutsceneIteractionElemnts* EntryOf(const engine::GameObject* go);
    bool CopyTouches(const engine::GameObject* target) const;
    bool Selected(const engine::GameObject* go) const;
    void SetCollider(engine::GameObject* go, bool on);
    void SetSlotButton(bool on);
    void HideBubble();
    void Play(const char* sound);
    void ObscuredSprite(engine::GameObject* go);
    int HudOrder() const;
    void SelectCopy(int finger);

    engine::Subscription liftSub_;
    engine::Subscription selectSub_;
    engine::Subscription tapSub_;
    engine::Subscription hintClickSub_;
    int pressFinger_ = 0;
    bool ended_ = false;
    // Starts at 0, below the 1-based range that step() reports, so 0 means the chain has not
    // begun.
    int step_ = 0;
};

}  // namespace game::Cutscene
