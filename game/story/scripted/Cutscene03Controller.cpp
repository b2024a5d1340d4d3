/*
 * Runs a tap-and-drag puzzle as a chain of callbacks between an opening and a closing dialog. A
 * tap step listens to the selector and checks Selected; a drag step listens for a lifted finger
 * and checks CopyTouches on a single shared drag copy. On success a step drops its subscription,
 * animates, makes the next entry current and arms the next handler. There is one lift and one
 * select subscription, so a step must release them before the next one arms its own.
 * PrepareCutscene starts the chain, and CutSceneEnd leads through EndDialog to End.
 */
#include "game/story/scripted/Cutscene03Controller.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Collider2D.h"
#include "engine/input/Gestures.h"
#include "engine/input/Selectable.h"
#include "engine/input/Selector.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/audio/AudioManager.h"
#include "game/content/AssetManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/story/CutsceneLoader.h"
#include "game/story/CutsceneResourceData.h"
#include "game/story/dialog/CutsceneDialogs.h"
#include "game/story/dialog/DialogWindow.h"
#include "game/story/scripted/CutsceneCheckItemsCollision.h"
#include "game/story/scripted/MiniDialog.h"
#include "game/story/scripted/ScriptedCutscene.h"
#include "game/ui/WindowManager.h"
#include "game/ui/components/ButtonPress.h"

#include <algorithm>

namespace game::Cutscene {

namespace {

// The key and the owner given to PlayDialog must match those given later to Remove, so both places
// use this constant.
constexpr const char* kPrepareKey = "Cutscene03.PrepareCutscene";
constexpr const char* kEndKey = "Cutscene03.End";

// Accepts null, so steps can pass the result of Ref::Get() straight in without testing it.
void SetShown(engine::GameObject* go, bool shown) {
    if (go != nullptr) {
        go->SetActive(shown);
    }
}

// While a dialog plays the hint button is away: a comet with nothing to point
// at would stay up and keep the bubble silent for the rest of the puzzle.
void SetHintButtonShown(const engine::Ref<engine::Button>& button, bool shown) {
    if (engine::Button* b = button.Get()) {
        b->gameObject()->SetActive(shown);
    }
}

// The search goes on after the inserted text, so a replacement that contains the pattern isn't
// replaced again. The pattern must not be empty, since an empty one matches everywhere.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
        s.replace(at, from.size(), to);
    }
}

}  // namespace

// ---- set-up and the opening ----

void Cutscene03Controller::Awake() {
    if (!cutsceneLoader) {
        cutsceneLoader =
            engine::Ref<CutsceneLoader>(engine::GameObject::FindObjectOfType<CutsceneLoader>(true));
    }
    if (CutsceneLoader* loader = cutsceneLoader.Get()) {
        if (const CutsceneResourceData* data = loader->GetData(GameManager::LocationId)) {
            assetBudleName = data->AssetBundleName;
        }
    }
    // A missing loader and a missing entry both end here when the scene gave no name either. The
    // location id then stands in, so later atlas lookups still have a bundle name.
    if (assetBudleName.empty()) {
        engine::Log::Error("content error: story \"{}\" has no resource entry",
                           GameManager::LocationId);
        assetBudleName = GameManager::LocationId;
    }
    if (miniDialog) {
        // UsesHint dispatches this signal, which is how a hint press reaches the bubble. The
        // reference is resolved on each call, because the bubble may be gone by then.
        hintClickSub_ = OnHintClick.Subscribe([this](bool isHint) {
            if (MiniDialog* b = miniDialog.Get()) {
                b->OnHintClick(isHint);
            }
        });
    }
    if (engine::GameObject* slot = hudButton.Get()) {
        if (auto* press = slot->GetComponent<ButtonPress>()) {
            // The slot object keeps a callback that captures this, so OnDestroy has to clear it
            // again.
            press->OnAction = [this] { UseHudButton(); };
        }
    }
    ResizeCamera();
}

void Cutscene03Controller::Start() {
    ResizeCamera();
    StartDialog();
    // Unlike the lift and select handlers, this one stays attached through all the steps. It only
    // tracks the finger and grabs or releases the copy, and never advances the puzzle.
    tapSub_ = engine::Gestures::Get().fingerDown.Subscribe(
        [this](const engine::Finger& finger) { OnFingerTap(finger); });
}

void Cutscene03Controller::StartDialog() {
    if (DialogWindow* window = dialogWindow.Get()) {
        window->gameObject()->SetActive(true);
    }
    SetHudButton(false, nullptr);
    SetHintButtonShown(hintButton, false);
    ScriptedCutscene::PlayLocationMusic();
    // A false result means no completion callback is to be expected, so the puzzle has to be
    // opened directly or it would never begin.
    if (!ScriptedCutscene::PlayDialog(0, dialogWindow.Get(), this, kPrepareKey,
                                      [this] { PrepareCutscene(); })) {
        PrepareCutscene();
    }
}

void Cutscene03Controller::PrepareCutscene() {
    if (WindowManager* windows = GameManager::WindowManager.Get()) {
        windows->RemoveWindow();
    } else {
        GameManager::LogEmptySlot("WindowManager", "RemoveWindow");
    }
    if (EventManager* events = GameManager::EventManager.Get()) {
        // The closing dialog raises the same kind of event, so a handler left here could set the
        // puzzle up a second time.
        events->Remove(EventManager::DIALOG_COMPLETED, this, kPrepareKey);
    }
    if (DialogWindow* window = dialogWindow.Get()) {
        window->gameObject()->SetActive(false);
    }
    SetShown(moveElemnt.Get(), false);
    if (CutsceneDialogs* text = cutsceneDialogs.Get()) {
        text->gameObject()->SetActive(false);
    }
    SetShown(cutSceneElemnt.Get(), true);
    SetHintButtonShown(hintButton, true);
    // Set directly, with MakeCurrent in place of Advance, because there is no finished entry to
    // erase yet.
    step_ = 1;
    MakeCurrent(torch.Get());
    SetCollider(torch.Get(), true);
    SetHudButton(true, &currentElents);
    // For the first second a lifted finger is ignored, so the touch that closed the dialog can't
    // be judged as a missed drop.
    engine::Tweens::DelayedCall(gameObject(), 1.0,
                                [this] { OnLift(&Cutscene03Controller::OnVialUp); });
}

// ---- the held item ----

void Cutscene03Controller::OnFingerDown(const engine::Finger& finger) {
    AbstractCusceneController::OnFingerDown(finger);
    engine::GameObject* copy = moveElemnt.Get();
    if (copy != nullptr && icoHud) {
        engine::Vec3 at = HudPoint(*icoHud->transform());
        // Only x and y come from the icon; the copy keeps its own z, so its depth doesn't change.
        copy->transform()->SetPosition({at.x, at.y, copy->transform()->position().z});
    }
    // Stands outside the test above, so the press is disarmed even when there is no copy or icon
    // to place.
    DisarmFingerDown();
}

// Ties the copy to one finger through the selector. If the selector, the copy or its Selectable is
// missing, nothing is selected.
void Cutscene03Controller::SelectCopy(int finger) {
    engine::GameObject* copy = moveElemnt.Get();
    engine::Selector* selector = tapSelect.Get();
    auto* selectable = copy != nullptr ? copy->GetComponent<engine::Selectable>() : nullptr;
    if (selector != nullptr && selectable != nullptr) {
        selector->Select(selectable, finger);
    }
}

void Cutscene03Controller::OnFingerTap(const engine::Finger& finger) {
    // Recorded before the early returns, because UseHudButton falls back on it even when the copy
    // was hidden at the time of the press.
    pressFinger_ = finger.index;
    engine::GameObject* copy = moveElemnt.Get();
    auto* selectable = copy != nullptr ? copy->GetComponent<engine::Selectable>() : nullptr;
    // An inactive copy cannot be dragged; the slot's press selects it as it shows.
    if (selectable == nullptr || !copy->activeInHierarchy()) {
        return;
    }
    // OnUseHudButton picks its camera in the same way, so both turn a finger position into the
    // same world point.
    const engine::Camera* camera = hudCamera ? hudCamera.Get() : engine::Camera::main();
    if (camera == nullptr) {
        return;
    }
    const engine::Vec2 world = camera->ScreenToWorldPoint(finger.screenPosition);
    const engine::Vec3 at = copy->transform()->position();
    const float dx = world.x - at.x;
    const float dy = world.y - at.y;
    // Compares squares to avoid a root, and the edge counts as inside: an offset of 3 and 4 gives
    // 25, which a radius of 5 would just accept.
    if (dx * dx + dy * dy <= SelectRadius * SelectRadius) {
        SelectCopy(finger.index);
    } else if (selectable->isSelected()) {
        // A touch outside the radius lets go of the copy, so it doesn't follow a finger that
        // landed elsewhere.
        selectable->Deselect();
    }
}

void Cutscene03Controller::UseHudButton() {
    AbstractCusceneController::UseHudButton();
    // In a drag step the current element is the place to drop on, and its collider must be on for
    // the copy to meet it.
    SetCollider(currentElents.elemnt.Get(), true);
    engine::GameObject* copy = moveElemnt.Get();
    if (copy == nullptr) {
        return;
    }
    copy->SetLayer(LiftedLayer);
    if (engine::Image* icon = icoHud.Get()) {
        icon->gameObject()->SetActive(false);
    }
    SetSlotButton(false);
    if (auto* sprite = copy->GetComponent<engine::SpriteRenderer>()) {
        sprite->SetSortingOrder(HudOrder() + AboveHud);
    }
    copy->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
    // Comes after the layer, order and scale, so the copy never appears with old settings, and
    // before SelectCopy, so it is active when the drag begins.
    copy->SetActive(true);
    // The finger that pressed the slot carries the copy.
    const auto& fingers = engine::Gestures::Get().fingers();
    // The first finger still down is taken; with an empty list the last recorded press is used
    // instead.
    SelectCopy(fingers.empty() ? pressFinger_ : fingers.front().index);
}

void Cutscene03Controller::OnUseHudButton(const engine::Finger& finger) {
    AbstractCusceneController::OnUseHudButton(finger);
    engine::GameObject* copy = moveElemnt.Get();
    const engine::Camera* camera = hudCamera ? hudCamera.Get() : engine::Camera::main();
    if (copy == nullptr || camera == nullptr) {
        return;
    }
    const engine::Vec2 world = camera->ScreenToWorldPoint(finger.screenPosition);
    // The depth comes from the slot's icon, or is 0 when no icon is linked, because the camera
    // result supplies just x and y.
    const float z = icoHud ? icoHud->transform()->position().z : 0.0f;
    copy->transform()->SetPosition({world.x, world.y, z});
    SelectCopy(finger.index);
}

void Cutscene03Controller::OnMoveInvetoryComplete() {
    // Acts on whichever entry is current at the moment of the call, so the step must not have
    // advanced before it.
    SetShown(currentElents.elemnt.Get(), false);
    SetCollider(currentElents.elemnt.Get(), false);
}

// ---- the hint and the bubble ----

void Cutscene03Controller::UsesHint() {
    // A press during a dialog, or with nothing to point at, changes nothing:
    // the comet would never land and the bubble would stay silent.
    const DialogWindow* window = dialogWindow.Get();
    if (window != nullptr && window->gameObject()->activeSelf()) {
        return;
    }
    engine::Vec3 target{};
    // An explicit hint marker wins over the element's own position. The target is settled before
    // the base call and the dispatch, so the early return leaves no half-started hint.
    if (const engine::Transform* t = currentElents.hint.Get()) {
        target = t->position();
    } else if (const engine::GameObject* go = currentElents.elemnt.Get()) {
        target = go->transform()->position();
    } else {
        return;
    }
    AbstractCusceneController::UsesHint();
    OnHintClick.Dispatch(true);
    Hint(target);
}

void Cutscene03Controller::MiniDialogShow() {
    MiniDialog* bubble = miniDialog.Get();
    const engine::GameObject* copy = moveElemnt.Get();
    const engine::GameObject* text = cutsceneDialogs ? cutsceneDialogs->gameObject() : nullptr;
    const engine::GameObject* flying = comet.Get();
    // The bubble stays away while the copy is out, while the dialog text or another bubble shows,
    // and while the comet flies. A finger lifted with the copy still in the slot therefore gets an
    // answer, but one lifted while the copy is visible doesn't.
    if (bubble == nullptr || (copy != nullptr && copy->activeSelf()) ||
        (text != nullptr && text->activeSelf()) || bubble->gameObject()->activeSelf() ||
        (flying != nullptr && flying->activeSelf())) {
        return;
    }
    // Index 1 holds the bubble's lines, while 0 and 2 are the opening and closing dialogs. The
    // current entry's idDialog selects the line within it.
    const std::string dialog = ScriptedCutscene::DialogId(1);
    if (dialog.empty()) {
        return;
    }
    bubble->SetDialog(GameManager::MapId, dialog, currentElents.idDialog,
                      [this] { OnMiniDialogEnd(); });
}

void Cutscene03Controller::OnMiniDialogEnd() {
    HideBubble();
}

void Cutscene03Controller::HideBubble() {
    if (MiniDialog* bubble = miniDialog.Get()) {
        bubble->gameObject()->SetActive(false);
    }
}

// ---- shared step operations ----

int Cutscene03Controller::HudOrder() const {
    const engine::Canvas* canvas = hudCanvas.Get();
    // With no canvas linked the base order is 0, so lifted items then get AboveHud alone as their
    // order.
    return canvas != nullptr ? canvas->sortingOrder() : 0;
}

void Cutscene03Controller::Play(const char* sound) {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(sound);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
}

// The finger is dropped from the call, so lifting any finger runs the handler, not just the one
// carrying the copy. Handlers must check the outcome themselves.
void Cutscene03Controller::OnLift(Handler handler) {
    liftSub_ = engine::Gestures::Get().fingerUp.Subscribe(
        [this, handler](const engine::Finger&) { (this->*handler)(); });
}

// Fires for every object the selector picks, the drag copy included, so each handler has to test
// Selected before it acts.
void Cutscene03Controller::OnSelect(Handler handler) {
    if (engine::Selector* selector = tapSelect.Get()) {
        selectSub_ = selector->selected.Subscribe(
            [this, handler](engine::Selectable*) { (this->*handler)(); });
    }
}

void Cutscene03Controller::MakeTappable(engine::GameObject* go, Handler handler) {
    if (go != nullptr) {
        go->SetLayer(LiftedLayer);
    }
    SetCollider(go, true);
    OnSelect(handler);
}

void Cutscene03Controller::SetCollider(engine::GameObject* go, bool on) {
    if (go != nullptr) {
        if (auto* collider = go->GetComponent<engine::Collider2D>()) {
            collider->SetEnabled(on);
        }
    }
}

void Cutscene03Controller::SetSlotButton(bool on) {
    if (engine::GameObject* slot = hudButton.Get()) {
        if (auto* button = slot->GetComponent<engine::Button>()) {
            button->SetInteractable(on);
        }
    }
}

// A missing item never counts as selected, even when the selector holds nothing.
bool Cutscene03Controller::Selected(const engine::GameObject* go) const {
    const engine::Selector* selector = tapSelect.Get();
    const engine::Selectable* current = selector != nullptr ? selector->current() : nullptr;
    return go != nullptr && current != nullptr && current->gameObject() == go;
}

// The flag alone isn't enough: the object touched must also be the wanted target, so a drop on
// some other collider counts as a miss.
bool Cutscene03Controller::CopyTouches(const engine::GameObject* target) const {
    const engine::GameObject* copy = moveElemnt.Get();
    const auto* check =
        copy != nullptr ? copy->GetComponent<CutsceneCheckItemsCollision>() : nullptr;
    return check != nullptr && target != nullptr && check->IsCollision &&
           check->colisionObject.Get() == target;
}

// Builds the name of the replacement sprite from the present one. A sprite called "Key
// Whole(Clone)" would be looked up as "Key Obscured". Without an asset manager the renderer is
// given an empty sprite. The object passed in must not be null.
void Cutscene03Controller::ObscuredSprite(engine::GameObject* go) {
    auto* renderer = go->GetComponent<engine::SpriteRenderer>();
    if (renderer == nullptr) {
        return;
    }
    std::string name = renderer->sprite() ? renderer->sprite()->name : std::string();
    ReplaceAll(name, "Whole", "Obscured");
    ReplaceAll(name, "(Clone)", "");
    engine::SpritePtr obscured;
    if (AssetManager* assets = GameManager::AssetManager.Get()) {
        obscured = assets->GetSpriteFromAtlas(assetBudleName, name);
    } else {
        GameManager::LogEmptySlot("AssetManager", "GetSpriteFromAtlas");
    }
    renderer->SetSprite(obscured);
}

void Cutscene03Controller::PickUp(engine::GameObject* go, Handler arrived, bool keepOrder) {
    // With no item nothing flies and arrived isn't called, so unlike Fade this doesn't carry the
    // chain on.
    if (go == nullptr) {
        return;
    }
    Play("ho_object");
    StopHint();
    // The drag copy takes the item's look for when it leaves the slot.
    if (engine::GameObject* copy = moveElemnt.Get()) {
        auto* from = go->GetComponent<engine::SpriteRenderer>();
        auto* to = copy->GetComponent<engine::SpriteRenderer>();
        if (from != nullptr && to != nullptr) {
            to->SetSprite(from->sprite());
        }
    }
    // Has to follow the block above: it overwrites the very sprite that the drag copy has just
    // taken.
    ObscuredSprite(go);
    // Passing true leaves the item at its own sorting order during the flight; the clover is the
    // one caller that does so.
    if (!keepOrder) {
        if (auto* renderer = go->GetComponent<engine::SpriteRenderer>()) {
            renderer->SetSortingOrder(HudOrder() + AboveHud);
        }
    }
    MoveToInvetery(go, [this, arrived] { (this->*arrived)(); });
}

void Cutscene03Controller::DropSuccess() {
    Play("combo");
    StopHint();
    SetShown(moveElemnt.Get(), false);
    // No further lift can run this step while its fade or delay is still going on.
    liftSub_.Reset();
}

void Cutscene03Controller::Fade(engine::GameObject* go, std::function<void()> then,
                                bool stopHintEachStep) {
    auto* renderer = go != nullptr ? go->GetComponent<engine::SpriteRenderer>() : nullptr;
    // Without a renderer there is nothing to animate, so the follow-up runs at once, inside this
    // call, and the chain isn't stuck.
    if (renderer == nullptr) {
        if (then) {
            then();
        }
        return;
    }
    renderer->SetAlpha(1.0f);
    // The tween runs over many frames, so it holds a Ref and skips the alpha change once the
    // renderer is gone.
    engine::Ref<engine::SpriteRenderer> ref(renderer);
    engine::Tweens::Value(go, 1.0f, 0.0f, fadeOutTime, [this, ref, stopHintEachStep](float a) {
        if (auto* r = ref.Get()) {
            r->SetAlpha(a);
        }
        // Used for the book, so that a hint started during its fade is stopped at the next step of
        // the tween.
        if (stopHintEachStep) {
            StopHint();
        }
    }).OnComplete(std::move(then));
}

void Cutscene03Controller::ReturnCopy() {
    ReturnElemntToHud(moveElemnt.Get());
}

// The result points into the vector and becomes invalid once entries are erased, so it must be
// used or copied before that.
CutsceneIteractionElemnts* Cutscene03Controller::EntryOf(const engine::GameObject* go) {
    for (CutsceneIteractionElemnts& e : itegrationElemnt) {
        if (e.elemnt.Get() == go) {
            return &e;
        }
    }
    return nullptr;
}

void Cutscene03Controller::MakeCurrent(engine::GameObject* next) {
    if (CutsceneIteractionElemnts* entry = EntryOf(next)) {
        // Copied by value, so that later erasures from the list can't disturb the entry in use.
        currentElents = *entry;
    } else {
        engine::Log::Error("content error: story \"{}\" lists no step for \"{}\"",
                           GameManager::LocationId, next != nullptr ? next->name() : "?");
        currentElents = {};
        currentElents.elemnt = next;
    }
}

// Erases the finished entry, looks up the next and counts the step, so Advance(torch, book) takes
// step 1 to 2. Handlers aren't armed here; the caller does that afterwards, once currentElents is
// right.
void Cutscene03Controller::Advance(engine::GameObject* finished, engine::GameObject* next) {
    std::erase_if(itegrationElemnt, [finished](const CutsceneIteractionElemnts& e) {
        return e.elemnt.Get() == finished;
    });
    MakeCurrent(next);
    ++step_;
}

// ---- the thirteen steps ----

void Cutscene03Controller::OnVialUp() {
    if (CopyTouches(torch.Get())) {
        DropSuccess();
        SetHudButton(false, nullptr);
        Fade(torch.Get(), [this] {
            SetShown(torch.Get(), false);
            // The step changes only when the fade is over. Until then neither a lift nor a select
            // handler is armed, so touches can't skip ahead.
            Advance(torch.Get(), book.Get());
            MakeTappable(book.Get(), &Cutscene03Controller::OnBookClick);
            // The book listens to both events: the selection accepts the right tap, and the lift
            // answers a wrong one with the bubble.
            OnLift(&Cutscene03Controller::OnDontClickBook);
        });
        return;
    }
    ReturnCopy();
    MiniDialogShow();
}

void Cutscene03Controller::OnDontClickBook() {
    if (!Selected(book.Get())) {
        MiniDialogShow();
    }
}

void Cutscene03Controller::OnBookClick() {
    if (!Selected(book.Get())) {
        return;
    }
    selectSub_.Reset();
    HideBubble();
    SetCollider(book.Get(), false);
    // Both listeners must go, or a lift during the fade could still call up the bubble for a book
    // already taken.
    liftSub_.Reset();
    Fade(
        book.Get(),
        [this] {
            SetShown(book.Get(), false);
            Advance(book.Get(), key.Get());
            MakeTappable(key.Get(), &Cutscene03Controller::OnKeyTap);
            // There is no key to drag yet, so the slot can't be pressed until OnMoveKeyComplete
            // turns it on.
            SetSlotButton(false);
            SetHudButton(true, &currentElents);
        },
        true);
}

void Cutscene03Controller::OnKeyTap() {
    if (!Selected(key.Get())) {
        // Only selections are listened to in this step, so the bubble answers picking some other
        // object, while a touch on nothing stays silent.
        MiniDialogShow();
        return;
    }
    selectSub_.Reset();
    engine::GameObject* k = key.Get();
    SetCollider(k, false);
    k->SetLayer(LiftedLayer);
    PickUp(k, &Cutscene03Controller::OnMoveKeyComplete, false);
}

void Cutscene03Controller::OnMoveKeyComplete() {
    Play("get_book");
    // From here the current entry is the box to drop on, while the drag copy still carries the
    // key's picture.
    Advance(key.Get(), closeBox.Get());
    SetHudButton(true, &currentElents);
    SetSlotButton(true);
    SetShown(key.Get(), false);
    OnLift(&Cutscene03Controller::OnKeyPut);
}

void Cutscene03Controller::OnKeyPut() {
    if (!CopyTouches(closeBox.Get())) {
        ReturnCopy();
        return;
    }
    DropSuccess();
    engine::GameObject* box = closeBox.Get();
    SetCollider(box, true);
    // With no follow-up the box fades to zero alpha but stays active with its collider on. That is
    // needed because the next tap must still hit it, and OnSelectableBox is armed below without
    // waiting for the fade.
    Fade(box, nullptr);
    OnSelect(&Cutscene03Controller::OnSelectableBox);
    box->SetLayer(LiftedLayer);
    SetHudButton(false, nullptr);
}

void Cutscene03Controller::OnSelectableBox() {
    if (!Selected(closeBox.Get())) {
        return;
    }
    StopHint();
    selectSub_.Reset();
    SetShown(closeBox.Get(), false);
    if (engine::Button* button = hintButton.Get()) {
        // The hint can't be pressed until the scenery has faded. Fade runs its follow-up even
        // without a renderer, so the button comes back in that case too.
        button->SetInteractable(false);
    }
    Fade(sceneryAfterClickBox.Get(), [this] {
        SetShown(sceneryAfterClickBox.Get(), false);
        if (engine::Button* button = hintButton.Get()) {
            button->SetInteractable(true);
        }
    });
    // Stands outside the fade's callback, so the next item can already be tapped while the scenery
    // is still fading.
    Advance(closeBox.Get(), fabrick.Get());
    MakeTappable(fabrick.Get(), &Cutscene03Controller::OnTabSelectable);
    SetHudButton(false, &currentElents);
}

void Cutscene03Controller::OnTabSelectable() {
    if (!Selected(fabrick.Get())) {
        return;
    }
    selectSub_.Reset();
    StopHint();
    SetCollider(fabrick.Get(), false);
    Fade(fabrick.Get(), [this] {
        SetShown(fabrick.Get(), false);
        Advance(fabrick.Get(), matches.Get());
        SetHudButton(true, &currentElents);
        MakeTappable(matches.Get(), &Cutscene03Controller::OnFingerMatches);
    });
}

void Cutscene03Controller::OnFingerMatches() {
    if (!Selected(matches.Get())) {
        return;
    }
    selectSub_.Reset();
    PickUp(matches.Get(), &Cutscene03Controller::OnMatcheInvetory, false);
    // Replaces the look that PickUp has just given the copy, so it has to come after that call.
    if (engine::GameObject* copy = moveElemnt.Get()) {
        if (auto* to = copy->GetComponent<engine::SpriteRenderer>()) {
            if (AssetManager* assets = GameManager::AssetManager.Get()) {
                to->SetSprite(assets->GetSpriteFromAtlas(assetBudleName, "Matches_2 Obscured"));
            }
        }
    }
}

void Cutscene03Controller::OnMatcheInvetory() {
    Play("get_book");
    SetShown(matches.Get(), false);
    // Does the erasing part of Advance alone. The current entry stays as it is until the scenery
    // has faded, and MakeCurrent and the step count follow there.
    std::erase_if(itegrationElemnt, [this](const CutsceneIteractionElemnts& e) {
        return e.elemnt.Get() == matches.Get();
    });
    SetCollider(matches.Get(), false);
    // Looked up after the erasure, which moves the remaining entries and would spoil a pointer
    // taken earlier.
    CutsceneIteractionElemnts* next = EntryOf(torch2.Get());
    SetHudButton(true, next);
    engine::Tweens::DelayedCall(gameObject(), 0.25, [this] { SetHudButton(false, nullptr); });
    // Both delays start together: the slot is cleared after 0.25 seconds, and the scenery starts
    // to fade 0.75 seconds later. The drag is armed only when that fade has ended.
    engine::Tweens::DelayedCall(gameObject(), 1.0, [this] {
        Fade(sceneryFindMatches.Get(), [this] {
            SetShown(sceneryFindMatches.Get(), false);
            MakeCurrent(torch2.Get());
            ++step_;
            SetHudButton(true, &currentElents);
            SetCollider(torch2.Get(), true);
            SetSlotButton(true);
            OnLift(&Cutscene03Controller::OnFiredTorch);
        });
    });
}

void Cutscene03Controller::OnFiredTorch() {
    if (!CopyTouches(currentElents.elemnt.Get())) {
        ReturnCopy();
        MiniDialogShow();
        return;
    }
    DropSuccess();
    SetSlotButton(false);
    SetCollider(torch2.Get(), false);
    // Hidden at once without a fade, so the next step is set up within the same call.
    SetShown(torch2.Get(), false);
    Advance(torch2.Get(), mandragora.Get());
    mandragora->SetLayer(LiftedLayer);
    SetHudButton(true, &currentElents);
    SetCollider(mandragora.Get(), true);
    OnSelect(&Cutscene03Controller::OnFingerUpMondragore);
}

void Cutscene03Controller::OnFingerUpMondragore() {
    if (!Selected(mandragora.Get())) {
        return;
    }
    selectSub_.Reset();
    SetCollider(mandragora.Get(), false);
    PickUp(mandragora.Get(), &Cutscene03Controller::MandrgoraCompleteMove, false);
}

void Cutscene03Controller::MandrgoraCompleteMove() {
    Play("get_book");
    SetShown(mandragora.Get(), false);
    Advance(mandragora.Get(), emptyVeil.Get());
    SetHudButton(true, &currentElents);
    SetCollider(emptyVeil.Get(), true);
    SetSlotButton(true);
    // The plant has reached the slot, so the step turns from tapping to dragging, with emptyVeil
    // as the target.
    OnLift(&Cutscene03Controller::OnPutMandragore);
}

void Cutscene03Controller::OnPutMandragore() {
    if (!CopyTouches(emptyVeil.Get())) {
        ReturnCopy();
        return;
    }
    DropSuccess();
    SetSlotButton(false);
    SetHudButton(false, nullptr);
    SetCollider(emptyVeil.Get(), false);
    Fade(emptyVeil.Get(), [this] { OnEndPutingMandragore(); });
}

void Cutscene03Controller::OnEndPutingMandragore() {
    SetShown(emptyVeil.Get(), false);
    // Two fades run with half a second between them, and emptyVeil remains the current entry until
    // the second one has ended.
    engine::Tweens::DelayedCall(gameObject(), 0.5, [this] {
        Fade(veilWitchMandragore.Get(), [this] {
            SetShown(veilWitchMandragore.Get(), false);
            Advance(emptyVeil.Get(), clover.Get());
            SetCollider(clover.Get(), true);
            clover->SetLayer(LiftedLayer);
            // One handler serves both events. A lift without the clover selected brings the
            // bubble; whichever event first finds it selected takes the item and resets both, so
            // the other can't take it again.
            OnLift(&Cutscene03Controller::OnPutClover);
            SetHudButton(true, &currentElents);
            OnSelect(&Cutscene03Controller::OnPutClover);
        });
    });
}

void Cutscene03Controller::OnPutClover() {
    if (!Selected(clover.Get())) {
        MiniDialogShow();
        return;
    }
    selectSub_.Reset();
    HideBubble();
    liftSub_.Reset();
    SetCollider(clover.Get(), false);
    // The clover flies at its own sorting order, not lifted above the HUD.
    PickUp(clover.Get(), &Cutscene03Controller::OnCloverComplete, true);
}

void Cutscene03Controller::OnCloverComplete() {
    Play("get_book");
    SetShown(clover.Get(), false);
    // The clover's entry stays listed.
    MakeCurrent(vialWitchClover.Get());
    // Counted by hand, from 10 to 11, because Advance would also erase the clover's entry.
    ++step_;
    SetHudButton(true, &currentElents);
    OnLift(&Cutscene03Controller::OnClvePutInVail);
    SetCollider(vialWitchClover.Get(), true);
    SetSlotButton(true);
}

void Cutscene03Controller::OnClvePutInVail() {
    if (!CopyTouches(vialWitchClover.Get())) {
        return;
    }
    DropSuccess();
    SetSlotButton(false);
    SetHudButton(false, nullptr);
    Fade(vialWitchClover.Get(), [this] { OnFullVail(); });
}

void Cutscene03Controller::OnFullVail() {
    SetShown(vialWitchClover.Get(), false);
    // The pictures fade one after the other, each hidden before the next delay starts. From this
    // point it takes 1.5 seconds of waiting plus two fades before the potion can be tapped.
    engine::Tweens::DelayedCall(gameObject(), 0.5, [this] {
        Fade(fullVial.Get(), [this] {
            SetShown(fullVial.Get(), false);
            engine::Tweens::DelayedCall(gameObject(), 1.0, [this] {
                Fade(yellowVial.Get(), [this] {
                    SetShown(yellowVial.Get(), false);
                    OnPotionComplete();
                });
            });
        });
    });
}

void Cutscene03Controller::OnPotionComplete() {
    Advance(vialWitchClover.Get(), potion.Get());
    SetHudButton(true, &currentElents);
    potion->SetLayer(LiftedLayer);
    SetCollider(potion.Get(), true);
    // Armed on both events like the clover, so a tap beside the potion is answered with the
    // bubble.
    OnLift(&Cutscene03Controller::OnPotionPut);
    OnSelect(&Cutscene03Controller::OnPotionPut);
}

void Cutscene03Controller::OnPotionPut() {
    if (!Selected(potion.Get())) {
        MiniDialogShow();
        return;
    }
    selectSub_.Reset();
    Play("ho_object");
    StopHint();
    HideBubble();
    liftSub_.Reset();
    engine::GameObject* p = potion.Get();
    // Does the work of PickUp without filling the drag copy, since the potion is only collected
    // and never dragged. It also shrinks to half size over half a second on its way.
    ObscuredSprite(p);
    engine::Tweens::Scale(p->transform(), 0.5f, 0.5);
    if (auto* renderer = p->GetComponent<engine::SpriteRenderer>()) {
        renderer->SetSortingOrder(HudOrder() + AboveHud);
    }
    MoveToInvetery(p, [this] { CutSceneEnd(); });
}

void Cutscene03Controller::CutSceneEnd() {
    Play("get_book");
    SetShown(potion.Get(), false);
    // Brings the count from 12 to 13. No entry follows the potion, so the icon and background are
    // set directly and not through MakeCurrent.
    ++step_;
    if (engine::Image* icon = icoHud.Get()) {
        icon->SetSprite(potionIco);
    }
    if (engine::GameObject* slot = hudButton.Get()) {
        if (auto* background = slot->GetComponent<engine::Image>()) {
            background->SetSprite(hudOn);
        }
    }
    StartRoutine(EndDialog());
}

// ---- the ending ----

engine::Routine Cutscene03Controller::EndDialog() {
    SetHintButtonShown(hintButton, false);
    // The filled slot stays in view for this second before it is cleared for the dialog. The hint
    // button goes first, so no hint can be started meanwhile.
    co_await engine::Wait(1.0);
    if (DialogWindow* window = dialogWindow.Get()) {
        window->gameObject()->SetActive(true);
    }
    SetHudButton(false, nullptr);
    // As with the opening, a dialog that doesn't start must not block the way out, so End is then
    // called directly.
    if (!ScriptedCutscene::PlayDialog(2, dialogWindow.Get(), this, kEndKey, [this] { End(); })) {
        End();
    }
}

void Cutscene03Controller::End() {
    // Keeps Finish to a single call, however often End is reached.
    if (ended_) {
        return;
    }
    ended_ = true;
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->Remove(EventManager::DIALOG_COMPLETED, this, kPrepareKey);
    }
    ScriptedCutscene::Finish();
}

void Cutscene03Controller::OnDestroy() {
    // These callbacks capture this, so they are detached before the object goes, and the base
    // class is torn down last.
    tapSub_.Reset();
    liftSub_.Reset();
    selectSub_.Reset();
    hintClickSub_.Reset();
    if (engine::GameObject* slot = hudButton.Get()) {
        if (auto* press = slot->GetComponent<ButtonPress>()) {
            // The slot is a separate object and may outlive the controller, so its callback must
            // not keep pointing here.
            press->OnAction = nullptr;
        }
    }
    AbstractCusceneController::OnDestroy();
}

}  // namespace game::Cutscene
