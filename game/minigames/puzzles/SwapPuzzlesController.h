#pragma once

#include "engine/core/Object.h"
#include "engine/core/Signal.h"
#include "engine/input/Finger.h"
#include "game/minigames/puzzles/PuzzlesController.h"

namespace engine {
class FingerEvents;
class Selector;
}  // namespace engine

namespace game::Orvo {

class PuzzlesSwapper;

// Tap a piece, then its partner: the two exchange places. Solved when every
// piece lies exactly on its own place.
class SwapPuzzlesController : public PuzzlesController {
public:
    engine::Ref<PuzzlesSwapper> _swapper;
    // The board's selection (the piece under the finger) and finger-down source.
    engine::Ref<engine::Selector> _selection;
    engine::Ref<engine::FingerEvents> _fingerDown;
    engine::Ref<Puzzle> _selectedPuzzle;
    engine::Ref<Puzzle> _puzzleA;
    engine::Ref<Puzzle> _puzzleB;

    void Initialize() override;
    void Clean() override;
    void VerifyPuzzles() override;

    // The first tap selects; the second exchanges the pair (also a piece with
    // itself) and clears the selection.
    void OnPuzzleSelect(Puzzle& puzzle);
    void Swap(Puzzle& puzzleA, Puzzle& puzzleB);
    bool Swapping() const { return swapSub_.Active(); }

private:
    void OnFingerDown(const engine::Finger& finger);
    void OnSwapComplete();

    engine::Subscription fingerSub_;
    engine::Subscription swapSub_;
};

}  // namespace game::Orvo
