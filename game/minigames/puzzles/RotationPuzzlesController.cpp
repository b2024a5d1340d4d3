/*
 * Turns finger-down events into pairs of pieces and has the rotator turn both at once. The first
 * tap fills _selectedPuzzle, the second empties it and calls Rotate, which switches touch_ off and
 * waits for two completion signals. After the second signal the pair is released, touch_ comes
 * back on and the board is checked for the solution.
 */
#include "game/minigames/puzzles/RotationPuzzlesController.h"

#include "engine/core/Transform.h"
#include "engine/input/FingerEvents.h"
#include "engine/input/Gestures.h"
#include "game/minigames/puzzles/BoardSelection.h"
#include "game/minigames/puzzles/Puzzle.h"
#include "game/minigames/puzzles/PuzzleMath.h"
#include "game/minigames/puzzles/PuzzleRotator.h"

namespace game::Orvo {

void RotationPuzzlesController::Initialize() {
    PuzzlesController::Initialize();
    if (engine::FingerEvents* down = _fingerDown.Get()) {
        down->SetEnabled(true);
        fingerSub_ = down->onFinger.Subscribe([this](const engine::Finger& f) { OnFingerDown(f); });
    }
}

void RotationPuzzlesController::Clean() {
    // The finger-down source stays on, as the board is left.
    fingerSub_.Reset();
    PuzzlesController::Clean();
}

// Pieces at rest sort at -1; Rotate lifts the moving pair to 0, above the others.
void RotationPuzzlesController::InitializePuzzle(Puzzle& puzzle) {
    puzzle.SetSortingOrder(-1);
}

void RotationPuzzlesController::OnFingerDown(const engine::Finger& /*finger*/) {
    if (Puzzle* p = SelectedPuzzle(_selection.Get())) {
        OnPuzzleSelect(*p);
    }
}

void RotationPuzzlesController::OnPuzzleSelect(Puzzle& puzzle) {
    Puzzle* selected = _selectedPuzzle.Get();
    if (selected == &puzzle) {
        return;
    }
    if (selected != nullptr) {
        // The selection is emptied before the turn, so the next tap starts a new pair, even when
        // there is no rotator to turn this one.
        _selectedPuzzle.Reset();
        Rotate(*selected, puzzle);
        return;
    }
    _selectedPuzzle = &puzzle;
}

// Each turn makes up for both the gap between the two home places and the gap between the two
// rotations. With 4 pieces, A index 0 at 90 and B index 2 at 0: step is 90, d is 90 and c is 90 x
// 2 + 90 = 270, so A turns by -270 and B by 270. A count of 0 gives a step of 0 instead of a
// division by zero.
std::pair<int, int> RotationPuzzlesController::PairTurns(int count, int indexA, int indexB,
                                                         float rotationA, float rotationB) {
    const int step = count > 0 ? 360 / count : 0;
    // The angle of the turn that takes B's rotation to A's.
    const float d = NormalizeAngle(rotationA - rotationB);
    const double c = static_cast<double>(step) * (indexB - indexA) + d;
    return {RoundHalfEven(-c), RoundHalfEven(c)};
}

void RotationPuzzlesController::Rotate(Puzzle& puzzleA, Puzzle& puzzleB) {
    PuzzleRotator* rotator = _rotator.Get();
    if (rotator == nullptr) {
        return;
    }
    if (touch_ != nullptr) {
        touch_->SetEnabled(false);
    }
    _puzzleA = &puzzleA;
    _puzzleB = &puzzleB;
    puzzleA.SetSortingOrder(0);
    puzzleB.SetSortingOrder(0);
    auto [turnA, turnB] =
        PairTurns(static_cast<int>(_puzzles.size()), IndexOf(&puzzleA), IndexOf(&puzzleB),
                  puzzleA.transform()->rotation(), puzzleB.transform()->rotation());
    // The rotator reports each piece; the pair is done after the second.
    turnsLeft_ = 2;
    // The count and the subscription must be in place before the first turn starts, or a
    // completion could be missed.
    rotatorSub_ = rotator->OnRotationComplete.Subscribe([this] { OnPieceTurned(); });
    rotator->Rotate(puzzleA, turnA);
    if (Puzzle* b = _puzzleB.Get()) {
        rotator->Rotate(*b, turnB);
    }
}

void RotationPuzzlesController::OnPieceTurned() {
    if (--turnsLeft_ <= 0) {
        OnRotationComplete();
    }
}

void RotationPuzzlesController::OnRotationComplete() {
    // Dropping the subscription ends Turning() before the board is checked.
    rotatorSub_.Reset();
    if (Puzzle* a = _puzzleA.Get()) {
        a->SetSortingOrder(-1);
    }
    if (Puzzle* b = _puzzleB.Get()) {
        b->SetSortingOrder(-1);
    }
    _puzzleA.Reset();
    _puzzleB.Reset();
    if (touch_ != nullptr) {
        touch_->SetEnabled(true);
    }
    VerifyPuzzles();
}

void RotationPuzzlesController::VerifyPuzzles() {
    for (const engine::Ref<Puzzle>& ref : _puzzles) {
        Puzzle* p = ref.Get();
        if (p == nullptr) {
            continue;
        }
        // 359.6 rounds to 360, which is not 0: not upright.
        if (RoundHalfEven(NormalizeAngle(p->transform()->rotation())) != 0) {
            return;
        }
    }
    FinalizePuzzles();
}

}  // namespace game::Orvo
