/*
 * Moves the piece first and dispatches OnSnapComplete second, so listeners already read the new
 * position.
 */
#include "game/minigames/puzzles/PuzzleSnapper.h"

#include "engine/core/Transform.h"
#include "game/minigames/puzzles/Puzzle.h"

namespace game::Orvo {

void PuzzleSnapper::Snap(Puzzle& puzzle, engine::Vec3 position) {
    puzzle.transform()->SetPosition(position);
    OnSnapComplete.Dispatch();
}

}  // namespace game::Orvo
