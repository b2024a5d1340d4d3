/*
 * Plays a puzzle of two rings in which pieces trade places. A tap reaches OnSelect through the
 * piece's selectable; the first tap remembers the piece in _previousElement and makes it shine,
 * and a second tap in the same ring swaps the two. A swap has two halves: the pivots turn to each
 * other's angles over time, while the list entries change at once. The order of the lists is the
 * real state, which CheckWin and the hints read; the turning is only its picture.
 */
#include "game/story/interaction/PuzzleMinigame.h"

#include "engine/anim/Tweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Collider2D.h"
#include "engine/input/Selectable.h"
#include "engine/input/Selector.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/story/interaction/HintController.h"

#include <utility>

namespace game::Cutscene {

namespace {

void PlayNamed(std::string_view sound) {
    if (AudioManager* audio = GameManager::AudioManager.Get()) {
        audio->PlaySound(sound);
    } else {
        GameManager::LogEmptySlot("AudioManager", "PlaySound");
    }
}

}  // namespace

void PuzzleMinigameElement::Awake() {
    _spriteRenderer = gameObject()->GetComponent<engine::SpriteRenderer>();
    _selectable = gameObject()->GetComponent<engine::Selectable>();
    _collider = gameObject()->GetComponent<engine::Collider2D>();
    // The untinted colour is kept because the shine is computed from it at each step and
    // RemoveShinyEffect restores it. Tinting the current colour instead would pile one tint on
    // another.
    if (const engine::SpriteRenderer* r = _spriteRenderer.Get()) {
        baseColor_ = r->color();
    }
}

void PuzzleMinigameElement::Start() {
    FindParent();
}

// Caches the pivot both as transform and as object; a piece without a parent leaves both null.
void PuzzleMinigameElement::FindParent() {
    engine::Transform* parent = transform()->parent();
    _parentTransform = parent;
    _parent = parent != nullptr ? parent->gameObject() : nullptr;
}

void PuzzleMinigameElement::OnDestroy() {
    rotation_.Kill();
}

engine::Selectable* PuzzleMinigameElement::Selectable() {
    if (_selectable.Get() == nullptr) {
        _selectable = gameObject()->GetComponent<engine::Selectable>();
    }
    return _selectable.Get();
}

// With a collider the depth is 0; without one the piece's own position is returned, depth
// included.
engine::Vec3 PuzzleMinigameElement::Center() const {
    const engine::Collider2D* collider = _collider.Get();
    if (collider == nullptr) {
        return transform()->position();
    }
    return {collider->bounds().center(), 0.0f};
}

// Asks the live parent when Start has not cached it yet. OnSelect compares these names to tell a
// second tap on the same piece from a swap, so pivots within a ring need different names. Without
// a parent the name is empty.
std::string PuzzleMinigameElement::GetId() const {
    const engine::GameObject* parent = _parent.Get();
    if (parent == nullptr) {
        parent = transform()->parent() != nullptr ? transform()->parent()->gameObject() : nullptr;
    }
    return parent != nullptr ? parent->name() : std::string();
}

float PuzzleMinigameElement::GetAngleZ() const {
    const engine::Transform* pivot = _parentTransform.Get();
    if (pivot == nullptr) {
        pivot = transform()->parent();
    }
    return pivot != nullptr ? pivot->localRotation() : 0.0f;
}

// Turns the pivot rather than the piece, so the piece travels around the ring. A piece without a
// parent stays where it is.
void PuzzleMinigameElement::RotateTo(float angle) {
    if (_parentTransform.Get() == nullptr) {
        FindParent();
    }
    engine::Transform* pivot = _parentTransform.Get();
    if (pivot == nullptr) {
        return;
    }
    // A turn cut short by the next one must not leave the piece lifted.
    if (rotation_.IsActive()) {
        rotation_.Kill();
        OnRotationStop();
    }
    // The callback holds a Ref and asks it again on completion, so a piece destroyed in the
    // meantime is skipped.
    engine::Ref<PuzzleMinigameElement> self(this);
    engine::Tween& tween = engine::Tweens::Rotate(pivot, angle, RotateAnimationTime);
    OnRotationStart();
    tween.OnComplete([self] {
        if (PuzzleMinigameElement* e = self.Get()) {
            e->OnRotationStop();
        }
    });
    rotation_ = tween.Handle();
}

// lifted_ pairs each raise with one drop: order 5 becomes 6 and returns to 5, however often start
// or stop is called in a row.
void PuzzleMinigameElement::OnRotationStart() {
    if (engine::SpriteRenderer* r = _spriteRenderer.Get(); r != nullptr && !lifted_) {
        lifted_ = true;
        r->SetSortingOrder(r->sortingOrder() + 1);
    }
}

void PuzzleMinigameElement::OnRotationStop() {
    if (engine::SpriteRenderer* r = _spriteRenderer.Get(); r != nullptr && lifted_) {
        lifted_ = false;
        r->SetSortingOrder(r->sortingOrder() - 1);
    }
}

void PuzzleMinigameElement::SetShinyEffect() {
    CleanShinyRoutine();
    // Must be set before the routine starts, because ShineEffect ends at once when it is false.
    shining_ = true;
    _shine.location = 0.0f;
    _shine.width = 0.168f;
    _shine.alphaMultiplier = 0.371f;
    _shinyRoutine = StartRoutine(ShineEffect(ShinyDurationTime, true));
}

engine::Routine PuzzleMinigameElement::ShineEffect(float duration, bool repeat) {
    if (!shining_ || _spriteRenderer.Get() == nullptr) {
        co_return;
    }
    constexpr float kStep = 0.04f;
    float location = 0.0f;
    const float step = kStep / duration;
    while (true) {
        _shine.location = location;
        // Asked again on each round, since the renderer may have gone during the wait.
        if (engine::SpriteRenderer* r = _spriteRenderer.Get()) {
            r->SetColor(_shine.Apply(baseColor_));
        }
        co_await engine::Wait(kStep);
        location += step;
        if (location > 1.0f) {
            if (!repeat) {
                CleanShinyRoutine();
                co_return;
            }
            location = 0.0f;
        }
    }
}

// Stops the sweep but leaves the last tint on the sprite; RemoveShinyEffect is the one that
// restores the colour.
void PuzzleMinigameElement::CleanShinyRoutine() {
    if (_shinyRoutine) {
        StopRoutine(_shinyRoutine);
        _shinyRoutine = {};
    }
}

void PuzzleMinigameElement::RemoveShinyEffect() {
    // The routine stops before the colour is restored, otherwise its next tick would tint the
    // sprite again.
    CleanShinyRoutine();
    shining_ = false;
    if (engine::SpriteRenderer* r = _spriteRenderer.Get()) {
        r->SetColor(baseColor_);
    }
}

// Hands input from the press selector to the tap selector; Clean hands it back.
void PuzzleMinigameController::Init() {
    if (engine::Selector* press = _pressSelect.Get()) {
        press->SetEnabled(false);
    }
    if (engine::Selector* tap = _tapSelect.Get()) {
        tap->SetEnabled(true);
    }
    // Dropping old subscriptions first keeps a repeated Init from handling one tap twice.
    selects_.clear();
    for (const auto* ring : {&_innerElements, &_outerElements}) {
        for (const engine::Ref<PuzzleMinigameElement>& ref : *ring) {
            PuzzleMinigameElement* piece = ref.Get();
            engine::Selectable* selectable = piece != nullptr ? piece->Selectable() : nullptr;
            if (selectable != nullptr) {
                selects_.push_back(
                    selectable->selected.Subscribe([this](engine::Selectable*) { OnSelect(); }));
            }
        }
    }
}

void PuzzleMinigameController::Clean() {
    if (engine::Selector* press = _pressSelect.Get()) {
        press->SetEnabled(true);
    }
    if (engine::Selector* tap = _tapSelect.Get()) {
        tap->SetEnabled(false);
    }
    selects_.clear();
}

// The tapped piece is read from the tap selector, not from the signal. A piece of the same ring as
// the remembered one completes a pair; a piece of the other ring replaces the remembered one,
// which stops shining. Tapping the same piece again only clears the selection.
void PuzzleMinigameController::OnSelect() {
    const engine::Selector* tap = _tapSelect.Get();
    const engine::Selectable* chosen = tap != nullptr ? tap->current() : nullptr;
    PuzzleMinigameElement* piece =
        chosen != nullptr ? chosen->gameObject()->GetComponent<PuzzleMinigameElement>() : nullptr;
    if (piece == nullptr) {
        return;
    }
    PuzzleMinigameElement* previous = _previousElement.Get();
    if (previous != nullptr && previous->Type() == piece->Type()) {
        if (previous->GetId() != piece->GetId()) {
            PlayNamed("ho_object");
            // Both angles are read before either turn starts. Pieces at 30 and 90 degrees then go
            // to 90 and 30.
            const float a = previous->GetAngleZ();
            const float b = piece->GetAngleZ();
            previous->RotateTo(b);
            piece->RotateTo(a);
            auto& ring = piece->Type() == PuzzleMinigameElement::ElementType::Outer
                             ? _outerElements
                             : _innerElements;
            auto at = [&ring](const PuzzleMinigameElement* e) {
                for (size_t i = 0; i < ring.size(); ++i) {
                    if (ring[i].Get() == e) {
                        return static_cast<int>(i);
                    }
                }
                return -1;
            };
            const int i = at(previous);
            const int j = at(piece);
            if (i >= 0 && j >= 0) {
                // The lists swap without waiting for the turns, so the test below sees the new
                // order. If place 0 held the piece with index 1 and place 1 the piece with index
                // 0, this puts both home.
                std::swap(ring[static_cast<size_t>(i)], ring[static_cast<size_t>(j)]);
            }
            // Solved within this tap: the turns are still under way.
            if (CheckWin()) {
                OnMinigameFinished.Dispatch();
            }
        }
        // Asked again through the Ref, because listeners of the finished signal have run since the
        // pointer was taken.
        if (PuzzleMinigameElement* p = _previousElement.Get()) {
            p->RemoveShinyEffect();
        }
        _previousElement.Reset();
        return;
    }
    if (previous != nullptr) {
        previous->RemoveShinyEffect();
    }
    _previousElement = piece;
    PlayNamed("button_click");
    piece->SetShinyEffect();
}

// A missing piece counts as unsolved, while an empty ring passes.
bool PuzzleMinigameController::CheckWin() const {
    for (const auto* ring : {&_innerElements, &_outerElements}) {
        for (size_t i = 0; i < ring->size(); ++i) {
            const PuzzleMinigameElement* piece = (*ring)[i].Get();
            if (piece == nullptr || piece->Index() != static_cast<int>(i)) {
                return false;
            }
        }
    }
    return true;
}

void PuzzleMinigameController::UseHint(HintController& controller) {
    // The outer ring gets its turn only when the inner one gave no hint.
    if (!ShowMissplacedElement(controller, _innerElements)) {
        ShowMissplacedElement(controller, _outerElements);
    }
}

// Looks at the first wrong place only. With indices 0, 2, 1 in the list, place 1 is wrong: the
// piece with index 1 stands at place 2, so the hint leads from there to place 1. Returns false
// when the ring is in order or when no piece has the wanted index.
bool PuzzleMinigameController::ShowMissplacedElement(
    HintController& controller, const std::vector<engine::Ref<PuzzleMinigameElement>>& elements) {
    for (size_t i = 0; i < elements.size(); ++i) {
        const PuzzleMinigameElement* standing = elements[i].Get();
        if (standing == nullptr || standing->Index() == static_cast<int>(i)) {
            continue;
        }
        for (const engine::Ref<PuzzleMinigameElement>& ref : elements) {
            const PuzzleMinigameElement* belongs = ref.Get();
            if (belongs != nullptr && belongs->Index() == static_cast<int>(i)) {
                controller.Use(std::vector<engine::Vec3>{belongs->Center(), standing->Center()});
                return true;
            }
        }
        return false;
    }
    return false;
}

}  // namespace game::Cutscene
