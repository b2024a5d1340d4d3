/*
 * Adds the angle to the piece's rotation and only then dispatches, so listeners already read the
 * new angle.
 */
#include "game/minigames/puzzles/PuzzleRotator.h"

#include "engine/core/Transform.h"
#include "game/minigames/puzzles/Puzzle.h"

namespace game::Orvo {

void PuzzleRotator::Rotate(Puzzle& puzzle, int eulerAngle) {
    engine::Transform* t = puzzle.transform();
    t->SetRotation(t->rotation() + static_cast<float>(eulerAngle));
    OnRotationComplete.Dispatch();
}

}  // namespace game::Orvo
