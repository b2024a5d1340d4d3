/*
 * Pairs up tapped pieces and has the swapper exchange them. The first tap fills _selectedPuzzle,
 * the second empties it and calls Swap, which switches touch_ off until the swapper signals
 * completion. OnSwapComplete then undoes the sorting change, switches touch_ back on and checks
 * whether the board is solved.
 */
#include "game/minigames/puzzles/SwapPuzzlesController.h"

#include "engine/core/Transform.h"
#include "engine/input/FingerEvents.h"
#include "engine/input/Gestures.h"
#include "game/minigames/puzzles/BoardSelection.h"
#include "game/minigames/puzzles/Puzzle.h"
#include "game/minigames/puzzles/PuzzlesSwapper.h"

#include <cmath>
#include <limits>

namespace game::Orvo {

void SwapPuzzlesController::Initialize() {
    PuzzlesController::Initialize();
    if (engine::FingerEvents* down = _fingerDown.Get()) {
        down->SetEnabled(true);
        fingerSub_ = down->onFinger.Subscribe([this](const engine::Finger& f) { OnFingerDown(f); });
    }
}

void SwapPuzzlesController::Clean() {
    // The subscription and the finger-down source both go off here, and Initialize turns both on
    // again.
    fingerSub_.Reset();
    if (engine::FingerEvents* down = _fingerDown.Get()) {
        down->SetEnabled(false);
    }
    PuzzlesController::Clean();
}

void SwapPuzzlesController::OnFingerDown(const engine::Finger& /*finger*/) {
    if (Puzzle* p = SelectedPuzzle(_selection.Get())) {
        OnPuzzleSelect(*p);
    }
}

void SwapPuzzlesController::OnPuzzleSelect(Puzzle& puzzle) {
    if (Puzzle* selected = _selectedPuzzle.Get()) {
        // The selection is emptied first, so the next tap starts a new pair even when there is no
        // swapper.
        _selectedPuzzle.Reset();
        Swap(*selected, puzzle);
        return;
    }
    _selectedPuzzle = &puzzle;
}

void SwapPuzzlesController::Swap(Puzzle& puzzleA, Puzzle& puzzleB) {
    PuzzlesSwapper* swapper = _swapper.Get();
    if (swapper == nullptr) {
        return;
    }
    if (touch_ != nullptr) {
        touch_->SetEnabled(false);
    }
    _puzzleA = &puzzleA;
    _puzzleB = &puzzleB;
    // The order is raised by one from whatever it was and lowered by one at the end, so each piece
    // returns to its own order. A piece paired with itself goes up by two and down by two.
    puzzleA.SetSortingOrder(puzzleA.SortingOrder() + 1);
    puzzleB.SetSortingOrder(puzzleB.SortingOrder() + 1);
    // Subscribing before the swap starts means its completion cannot be missed.
    swapSub_ = swapper->OnSwapComplete.Subscribe([this] { OnSwapComplete(); });
    swapper->Swap(puzzleA, puzzleB);
}

void SwapPuzzlesController::OnSwapComplete() {
    swapSub_.Reset();
    if (Puzzle* a = _puzzleA.Get()) {
        a->SetSortingOrder(a->SortingOrder() - 1);
    }
    if (Puzzle* b = _puzzleB.Get()) {
        b->SetSortingOrder(b->SortingOrder() - 1);
    }
    _puzzleA.Reset();
    _puzzleB.Reset();
    if (touch_ != nullptr) {
        touch_->SetEnabled(true);
    }
    VerifyPuzzles();
}

void SwapPuzzlesController::VerifyPuzzles() {
    // The engine's approximate equality against zero: below eight times the
    // smallest positive float, so in effect exactly on the place.
    const float zero = 8.0f * std::numeric_limits<float>::denorm_min();
    for (const engine::Ref<Puzzle>& ref : _puzzles) {
        Puzzle* p = ref.Get();
        if (p == nullptr) {
            continue;
        }
        engine::Vec2 d = p->Destination().xy() - p->transform()->position().xy();
        const float distance = std::sqrt(d.x * d.x + d.y * d.y);
        // Only x and y count. A piece 0.001 off its place ends the check, and so does a distance
        // that is not a number, since its comparison with the limit is false.
        if (distance != 0.0f && !(distance < zero)) {
            return;
        }
    }
    FinalizePuzzles();
}

}  // namespace game::Orvo
