/*
 * Runs a drag-and-match scene as a one-way sequence: opening dialog, short wait, assembly, closing
 * dialog, final animation, map. A press stores the held part in selectable and its grab point in
 * position; the lift then either places the part or slides it home. A placed part leaves
 * matchparts when its flight ends, and the emptied list starts the ending. Several stages can be
 * reached both from a callback and by a direct call, so prepared_, completed, closing_, finished_
 * and leaving_ let them take effect once.
 */
#include "game/story/scripted/Cutscene04Controller.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Gestures.h"
#include "engine/input/PolygonCollider2D.h"
#include "engine/input/Selectable.h"
#include "engine/input/Selector.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/audio/AudioManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/story/dialog/DialogWindow.h"
#include "game/story/scripted/CutsceneCheckItemsCollision.h"
#include "game/story/scripted/MiniDialog.h"
#include "game/story/scripted/ScriptedCutscene.h"

#include <algorithm>
#include <string>

namespace game::Cutscene {

namespace {

// The same key goes to PlayDialog and later to EventManager::Remove in OnDialogComplete, so both
// must keep using this constant.
constexpr const char* kPrepareKey = "Cutscene04.PrepareCutscene";
constexpr const char* kCompleteKey = "Cutscene04.OnDialogComplete";

void Play(const char* sound) {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(sound);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
}

engine::SpriteRenderer* SpriteOf(engine::GameObject* go) {
    return go != nullptr ? go->GetComponent<engine::SpriteRenderer>() : nullptr;
}

}  // namespace

// ---- the opening ----

void Cutscene04Controller::Start() {
    if (miniDialog) {
        // UsesHint dispatches this signal, which makes the bubble hide itself and refuse new lines
        // while the flag is set.
        hintClickSub_ = OnHintClick.Subscribe([this](bool isHint) {
            if (MiniDialog* b = miniDialog.Get()) {
                b->OnHintClick(isHint);
            }
        });
    }
    if (auto* animator = gameObject()->GetComponent<engine::Animator>()) {
        // The end of the final clip arrives here and leads to the map, so the listener has to
        // exist before OnDialogComplete enables the animator.
        animator->AddEventListener(std::string(AnimationEndEvent), this,
                                   [this](const engine::AnimationEvent&) { OnAnimationEnd(); });
    }
    ResizeCamera();
    SetInfoPanel(false);
    StartDialog();
}

void Cutscene04Controller::StartDialog() {
    SetDialogWindow(true);
    ScriptedCutscene::PlayLocationMusic();
    // A false result means no dialog will report back, so the assembly is prepared at once instead
    // of waiting for a callback.
    if (!ScriptedCutscene::PlayDialog(0, dialogWindow.Get(), this, kPrepareKey,
                                      [this] { PrepareCutscene(); })) {
        PrepareCutscene();
    }
}

void Cutscene04Controller::PrepareCutscene() {
    if (prepared_) {
        return;
    }
    prepared_ = true;
    SetDialogWindow(false);
    SetInfoPanel(true);
    // Home positions are read before input is subscribed, so no drag has moved a part yet;
    // OnFingerUp sends missed parts back to them.
    for (MatchZappelinPart& part : matchparts) {
        if (const engine::GameObject* go = part.partObject.Get()) {
            part.startPosition = go->transform()->position();
        }
    }
    StartRoutine(ListenAfterDelay());
}

engine::Routine Cutscene04Controller::ListenAfterDelay() {
    co_await engine::Wait(1.0);
    // Completion during the wait has already made EndDialog reset both subscriptions; subscribing
    // now would switch input back on behind the closing dialog.
    if (completed) {
        co_return;
    }
    engine::Gestures& gestures = engine::Gestures::Get();
    downSub_ = gestures.fingerDown.Subscribe(
        [this](const engine::Finger& finger) { OnFingerDown(finger); });
    upSub_ =
        gestures.fingerUp.Subscribe([this](const engine::Finger& finger) { OnFingerUp(finger); });
}

// ---- presses and lifts ----

bool Cutscene04Controller::CheckIfHintIsTaped(const engine::Finger& finger,
                                              std::string_view name) const {
    // Any hit with the exact name counts, not just the topmost one, so an element drawn over the
    // hint area does not hide it.
    for (const engine::UiRaycastHit& hit : engine::EventSystem::RaycastAll(finger.screenPosition)) {
        if (hit.gameObject != nullptr && hit.gameObject->name() == name) {
            return true;
        }
    }
    return false;
}

void Cutscene04Controller::OnFingerDown(const engine::Finger& finger) {
    if (completed) {
        return;
    }
    // Tested before the selector, and it returns in either case, so a press on the hint neither
    // grabs a part nor opens the bubble.
    if (CheckIfHintIsTaped(finger, HintArea)) {
        // While the button refills the area does nothing.
        const engine::Button* button = hintButton.Get();
        if (button != nullptr && button->interactable()) {
            UsesHint();
        }
        return;
    }
    engine::Selector* selector = pressSelect.Get();
    engine::Selectable* current = selector != nullptr ? selector->current() : nullptr;
    if (current == nullptr) {
        ShowBubble();
        return;
    }
    StopHint();
    engine::GameObject* go = current->gameObject();
    MatchZappelinPart* part = PartOf(go);
    if (part == nullptr) {
        // Not one of the parts still to place.
        return;
    }
    // This is the grab point, which differs from startPosition when the part is caught while still
    // sliding home.
    position = go->transform()->position();
    selectable = go;
    if (engine::SpriteRenderer* sprite = SpriteOf(go)) {
        // Lifts the held part above the gondola: with the gondola at order 10 the part draws at 15
        // until it is released.
        sprite->SetSortingOrder(GondolaOrder() + HeldAboveGondola);
    }
    // Contact can be registered from here on; OnFingerUp turns the collider off again.
    SetOutlineCollider(*part, true);
}

void Cutscene04Controller::OnFingerUp(const engine::Finger& /*finger*/) {
    engine::GameObject* go = selectable.Get();
    if (go == nullptr) {
        return;
    }
    // Looked up again rather than remembered from the press, because OnMoveComplete erases from
    // matchparts and shifts its entries.
    MatchZappelinPart* part = PartOf(go);
    if (part == nullptr) {
        selectable.Reset();
        return;
    }
    const auto* check = go->GetComponent<CutsceneCheckItemsCollision>();
    // Contact with some other tagged object is not enough: it has to be this part's own outline.
    // The value is taken before the outline collider goes off, since an exit callback would clear
    // IsCollision.
    const bool touches = check != nullptr && check->IsCollision && part->matcheObject &&
                         check->colisionObject.Get() == part->matcheObject.Get();
    const engine::Vec3 at = go->transform()->position();
    // Measured from the grab point: a part released 0.2 units away is not placed even if it
    // touches its outline, while 0.5 units is enough.
    const bool moved = engine::Vec3::Distance(at, position) > MinMoveDistance;
    SetOutlineCollider(*part, false);
    selectable.Reset();
    if (touches && moved) {
        Place(*part);
        return;
    }
    if (engine::SpriteRenderer* sprite = SpriteOf(go)) {
        sprite->SetSortingOrder(GondolaOrder());
    }
    // Measured from home, not from the grab point. A part 1500 units away returns in 1500 / 3000 =
    // 0.5 seconds; one within 0.3 units stays put and the release is treated as a tap, which shows
    // the bubble.
    const float away = engine::Vec3::Distance(at, part->startPosition);
    if (away > MinMoveDistance) {
        engine::Tweens::Move(go->transform(), part->startPosition, away / ReturnVelocity);
    } else {
        ShowBubble();
    }
}

void Cutscene04Controller::Place(MatchZappelinPart& part) {
    Play("ho_object");
    engine::GameObject* go = part.partObject.Get();
    engine::GameObject* outline = part.matcheObject.Get();
    // The swap is immediate: the loose part disappears and its outline turns opaque. The hidden
    // part still gets its move tween, whose completion is what reports the part as placed.
    go->SetActive(false);
    if (engine::SpriteRenderer* sprite = SpriteOf(outline)) {
        sprite->SetAlpha(1.0f);
    }
    const engine::Vec3 to = outline != nullptr ? outline->transform()->position() : part.startPosition;
    // The callback keeps the object instead of the `part` reference, because another part
    // finishing first can erase from the vector and shift what that reference names.
    engine::Ref<engine::GameObject> placed(go);
    engine::Tweens::Move(go->transform(), to, PlaceFlightTime).OnComplete([this, placed] {
        if (engine::GameObject* p = placed.Get()) {
            OnMoveComplete(p);
        }
    });
    engine::Image* marker = part.hudElement.Get();
    if (marker == nullptr) {
        return;
    }
    engine::Color look = collored.color;
    // The alpha of the configured colour is replaced, so the marker starts at 0.75 and the tween
    // below brings it to 1.
    look.a = MarkerStartAlpha;
    marker->SetColor(look);
    marker->SetGrayscale(collored.grayscale);
    engine::Ref<engine::Image> ref(marker);
    engine::Tweens::Value(marker->gameObject(), MarkerStartAlpha, 1.0f, MarkerFadeTime,
                          [ref](float a) {
                              if (engine::Image* m = ref.Get()) {
                                  m->SetAlpha(a);
                              }
                          })
        .OnStart([ref] {
            engine::Image* m = ref.Get();
            if (m == nullptr) {
                return;
            }
            engine::Transform* t = m->transform();
            // The pulse grows to 1.25 in 0.5 seconds and shrinks back in another 0.5, so it is
            // over before the 1.5-second fade ends.
            engine::Tweens::Scale(t, MarkerPulseScale, MarkerPulseTime).OnComplete([ref] {
                if (engine::Image* again = ref.Get()) {
                    engine::Tweens::Scale(again->transform(), 1.0f, MarkerPulseTime);
                }
            });
        });
}

void Cutscene04Controller::OnMoveComplete(engine::GameObject* part) {
    if (part != nullptr) {
        part->SetActive(false);
    }
    // Entries are matched by object, so a null argument removes those whose partObject is empty.
    std::erase_if(matchparts,
                  [part](const MatchZappelinPart& p) { return p.partObject.Get() == part; });
    // The ending waits for the last flight, not the last drop, because entries stay in the list
    // until their tween completes.
    if (!matchparts.empty() || completed) {
        return;
    }
    completed = true;
    Play("get_book");
    if (engine::Button* button = hintButton.Get()) {
        button->gameObject()->SetActive(false);
    }
    EndDialog();
}

// ---- the hint and the bubble ----

void Cutscene04Controller::UsesHint() {
    if (matchparts.empty()) {
        return;
    }
    AbstractCusceneController::UsesHint();
    OnHintClick.Dispatch(true);
    // Relies on Range excluding its upper bound: with three parts left the index must be 0, 1 or
    // 2. The empty list was ruled out above.
    const int pick = engine::Random::Global().Range(0, static_cast<int>(matchparts.size()));
    const engine::GameObject* target = matchparts[static_cast<size_t>(pick)].partObject.Get();
    if (target != nullptr) {
        Hint(target->transform()->position());
    }
}

void Cutscene04Controller::ShowBubble() {
    MiniDialog* bubble = miniDialog.Get();
    if (bubble == nullptr) {
        return;
    }
    const std::string dialog = ScriptedCutscene::DialogId(2);
    if (dialog.empty()) {
        return;
    }
    bubble->SetDialog(GameManager::MapId, dialog, 0, [this] { OnMiniDialogEnd(); });
}

void Cutscene04Controller::OnMiniDialogEnd() {
    if (MiniDialog* bubble = miniDialog.Get()) {
        bubble->gameObject()->SetActive(false);
    }
}

// ---- the ending ----

void Cutscene04Controller::EndDialog() {
    if (closing_) {
        return;
    }
    closing_ = true;
    // Input is dropped before the closing dialog opens, so taps meant for the dialog cannot grab
    // parts.
    downSub_.Reset();
    upSub_.Reset();
    SetInfoPanel(false);
    SetDialogWindow(true);
    if (!ScriptedCutscene::PlayDialog(1, dialogWindow.Get(), this, kCompleteKey,
                                      [this] { OnDialogComplete(); })) {
        OnDialogComplete();
    }
}

void Cutscene04Controller::OnDialogComplete() {
    if (finished_) {
        return;
    }
    finished_ = true;
    SetInfoPanel(false);
    if (EventManager* events = GameManager::EventManager.Get()) {
        events->Remove(EventManager::DIALOG_COMPLETED, this, kPrepareKey);
    }
    ScriptedCutscene::MarkCompleted();
    // The dialog window stays up under the final animation.
    auto* animator = gameObject()->GetComponent<engine::Animator>();
    if (animator == nullptr) {
        // Nothing would end the scene: leave now rather than hang.
        engine::Log::Error("content error: story \"{}\" has no final animation",
                           GameManager::LocationId);
        OnAnimationEnd();
        return;
    }
    // From here the scene depends on the clip's end event, which calls OnAnimationEnd.
    animator->SetEnabled(true);
}

void Cutscene04Controller::OnAnimationEnd() {
    if (leaving_) {
        return;
    }
    // Set before leaving, so a repeated end event cannot request the map twice.
    leaving_ = true;
    ScriptedCutscene::LeaveForMap();
}

void Cutscene04Controller::OnDestroy() {
    // These listeners capture `this`, so they are released before the object goes away.
    downSub_.Reset();
    upSub_.Reset();
    hintClickSub_.Reset();
    AbstractCusceneController::OnDestroy();
}

// ---- helpers ----

MatchZappelinPart* Cutscene04Controller::PartOf(const engine::GameObject* go) {
    if (go == nullptr) {
        return nullptr;
    }
    for (MatchZappelinPart& part : matchparts) {
        if (part.partObject.Get() == go) {
            return &part;
        }
    }
    return nullptr;
}

void Cutscene04Controller::SetOutlineCollider(const MatchZappelinPart& part, bool on) {
    engine::GameObject* outline = part.matcheObject.Get();
    if (outline == nullptr) {
        return;
    }
    // A box collider takes precedence; the polygon is switched only when the outline has no box.
    if (auto* box = outline->GetComponent<engine::BoxCollider2D>()) {
        box->SetEnabled(on);
    } else if (auto* polygon = outline->GetComponent<engine::PolygonCollider2D>()) {
        polygon->SetEnabled(on);
    }
}

int Cutscene04Controller::GondolaOrder() const {
    const engine::SpriteRenderer* sprite = gondole.Get();
    // Without a gondola the base order is 0, so held parts draw at 5.
    return sprite != nullptr ? sprite->sortingOrder() : 0;
}

void Cutscene04Controller::SetInfoPanel(bool shown) {
    if (engine::GameObject* panel = infoPanel.Get()) {
        panel->SetActive(shown);
    }
}

void Cutscene04Controller::SetDialogWindow(bool shown) {
    if (DialogWindow* window = dialogWindow.Get()) {
        window->gameObject()->SetActive(shown);
    }
}

}  // namespace game::Cutscene
