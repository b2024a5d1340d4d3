/*
 * Saves the first position before overwriting it, and dispatches OnSwapComplete once both pieces
 * stand at their new places.
 */
#include "game/minigames/puzzles/PuzzlesSwapper.h"

#include "engine/core/Transform.h"
#include "game/minigames/puzzles/Puzzle.h"

namespace game::Orvo {

void PuzzlesSwapper::Swap(Puzzle& puzzleA, Puzzle& puzzleB) {
    engine::Vec3 a = puzzleA.transform()->position();
    puzzleA.transform()->SetPosition(puzzleB.transform()->position());
    puzzleB.transform()->SetPosition(a);
    OnSwapComplete.Dispatch();
}

}  // namespace game::Orvo
